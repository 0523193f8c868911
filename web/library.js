// JavaScript that the page's build links in. SDL's audio calls two of emscripten's own library
// functions from its inline JavaScript, which the linker cannot see; this entry pulls them in.
mergeInto(LibraryManager.library, {
  siegeworks_sdl_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  siegeworks_sdl_needs: function() {},
});
