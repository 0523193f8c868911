/*
 * Turns the calling thread's stack into named frames, and a list of frames into text. Raw
 * addresses are collected first, then each is looked up through the dynamic linker; the text step
 * reads only the stored strings.
 */
#include "engine/core/StackTrace.h"

#include <cxxabi.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <execinfo.h>
#endif

#include <cstdio>
#include <cstdlib>

namespace engine {

std::vector<StackFrame> CaptureStackTrace(int skip) {
#ifdef __EMSCRIPTEN__
    // WebAssembly cannot walk its own stack; the browser's console shows it instead.
    (void)skip;
    return {};
#else
    // Deeper stacks lose their outermost frames; skipped frames count towards the 64 too.
    void* addresses[64];
    const int count = backtrace(addresses, 64);
    std::vector<StackFrame> frames;
    // Frame 0 is this function.
    for (int i = 1 + (skip > 0 ? skip : 0); i < count; ++i) {
        StackFrame frame;
        Dl_info info{};
        if (dladdr(addresses[i], &info) != 0) {
            if (info.dli_fname) {
                frame.module = info.dli_fname;
                if (auto slash = frame.module.rfind('/'); slash != std::string::npos) frame.module.erase(0, slash + 1);
            }
            // Null when dladdr finds the module but no symbol covering the address, hence the
            // separate check.
            if (info.dli_sname) {
                int status = 0;
                char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
                // Names that are not mangled C++, such as "main", give a nonzero status and are
                // kept as they are.
                frame.function = status == 0 && demangled ? demangled : info.dli_sname;
                // The demangler allocates its result with malloc; freeing null after a failure
                // does nothing.
                std::free(demangled);
            }
        }
        if (frame.function.empty()) {
            char text[32];
            std::snprintf(text, sizeof text, "%p", addresses[i]);
            frame.function = text;
        }
        frames.push_back(std::move(frame));
    }
    return frames;
#endif
}

std::string StackTraceText(const std::vector<StackFrame>& frames) {
    std::string text;
    for (const StackFrame& frame : frames) {
        text += frame.function;
        // The module is empty when dladdr found nothing, and the line is then the bare address.
        if (!frame.module.empty()) text += " (" + frame.module + ")";
        text += '\n';
    }
    return text;
}

}  // namespace engine
