#pragma once
#include <string>
#include <vector>

namespace engine {

/// One frame of a call stack: the demangled function text ("ns::Type::Method(int, float)", or
/// the module and address when the symbol is unknown) and the module it lives in.
struct StackFrame {
    std::string function;
    std::string module;
};

/// The calling thread's stack, innermost first, without the `skip` innermost frames (this call
/// itself is never included). Costs a symbol look-up per frame: for error paths only.
std::vector<StackFrame> CaptureStackTrace(int skip = 0);

/// The frames as text, one line per frame ("function (module)").
std::string StackTraceText(const std::vector<StackFrame>& frames);

}  // namespace engine
