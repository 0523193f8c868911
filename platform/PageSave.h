#pragma once
#include <string>

/// What the browser build offers around the save: a download of the save's text, the browser's
/// file picker for a save to import, and whether the browser keeps the site's storage. The
/// desktop build has none of them (it has --export-save and --import-save): Offered() is false
/// there and the rest do nothing.
class PageSave {
public:
    /// What the browser answered to the page's request to keep its storage.
    enum class Storage { Asking, Kept, MayBeCleared };

    /// The name the download is offered under.
    static constexpr const char* FILE_NAME = "siegeworks-save.txt";

    /// True in the browser build.
    static constexpr bool Offered() {
#ifdef __EMSCRIPTEN__
        return true;
#else
        return false;
#endif
    }
    /// Hands `text` to the browser as a download named FILE_NAME.
    static void Download(const std::string& text);
    /// Opens the browser's file picker; the page imports the chosen file and starts again on it,
    /// or has the game say why the file was refused.
    static void PickFileToImport();

    static Storage GetStorage() { return _storage; }
    /// Set by the page when the browser answers.
    static void SetStorage(Storage storage) { _storage = storage; }

private:
    static inline Storage _storage = Storage::Asking;
};
