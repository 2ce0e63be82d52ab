// SDL's emscripten code calls two of emscripten's JavaScript helpers by name; this entry pulls
// them into the page.
mergeInto(LibraryManager.library, {
  furrow_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  furrow_sdl_helpers: function () {},
});
