#include "platform/PageSave.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

// The page's own script (index.html) does the browser's part; the text crosses as UTF-8.
void PageSave::Download([[maybe_unused]] const std::string& text) {
#ifdef __EMSCRIPTEN__
    EM_ASM({ siegeworks.download(UTF8ToString($0, $1), UTF8ToString($2)); }, text.data(), text.size(), FILE_NAME);
#endif
}

void PageSave::PickFileToImport() {
#ifdef __EMSCRIPTEN__
    EM_ASM({ siegeworks.pickSave(); });
#endif
}
