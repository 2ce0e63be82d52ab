// SDL's emscripten code calls two of emscripten's JavaScript helpers by name; this entry pulls
// them into the page.
mergeInto(LibraryManager.library, {
  furrow_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  furrow_sdl_helpers: function () {},

  // The drawing buffer's pixels per CSS pixel, as SDL sizes the canvas by it: the device's own
  // ratio, capped by the game's quality level (Module.furrowPixelRatioCap, set by the game),
  // so a phone with three device pixels per CSS pixel does not draw nine times the pixels.
  emscripten_get_device_pixel_ratio__sig: "d",
  emscripten_get_device_pixel_ratio: function () {
    var device = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
    var cap = Module["furrowPixelRatioCap"];
    return cap > 0 && device > cap ? cap : device;
  },
});
