// The web host's calls into the page (emscripten's --js-library). Each one
// passes on to the page object that the page hands to the module it starts
// (Module.page, in vornak20_shell.html), which owns the canvas, the sound,
// the storage and the clock.
mergeInto(LibraryManager.library, {
  vornak_web_test_mode: function () {
    return Module['page'].testMode ? 1 : 0;
  },
  vornak_web_now_ns: function () {
    return Module['page'].nowNs();
  },
  vornak_web_start_time: function (fields) {
    var time = Module['page'].startTime();
    for (var i = 0; i < 7; i++) HEAP32[(fields >> 2) + i] = time[i];
  },
  vornak_web_utc_offset_minutes: function () {
    return Module['page'].utcOffsetMinutes();
  },
  vornak_web_show: function (rgba, width, height) {
    Module['page'].show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
  },
  // The program's one wait: it suspends until the page wakes it (a key, or
  // the deadline in the page's clock; a negative deadline is none). At a
  // prompt the program itself set no deadline (the blink may).
  vornak_web_wait__deps: ['$Asyncify'],
  vornak_web_wait: function (deadlineNs, prompt) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['page'].wait(deadlineNs, prompt !== 0, wakeUp);
    });
  },
  // What the status panel shows the rower; a heart rate of -2 is no strap,
  // -1 a strap without a rate.
  vornak_web_seat: function (phase, tension, repetition, count, heartRate) {
    Module['page'].seat({ phase: UTF8ToString(phase), tension: tension, repetition: repetition, count: count,
                          strap: heartRate !== -2, heartRate: heartRate >= 0 ? heartRate : null });
  },
  vornak_web_play: function (bell, firstSeconds, samples, count) {
    Module['page'].play(bell !== 0, firstSeconds, HEAPF32.slice(samples >> 2, (samples >> 2) + count));
  },
  vornak_web_stop_sound: function (atSeconds) {
    Module['page'].stopSound(atSeconds);
  },
  vornak_web_ended: function (status) {
    Module['page'].ended(status);
  },
  vornak_web_tell: function (line) {
    Module['page'].tell(UTF8ToString(line));
  },
  // The header and the line as byte strings, as the files are (a few
  // hundred bytes, so one call of fromCharCode each).
  vornak_web_offer_unlogged: function (failure, header, headerLength, line, lineLength) {
    Module['page'].offerUnlogged(UTF8ToString(failure),
                                 String.fromCharCode.apply(null, HEAPU8.subarray(header, header + headerLength)),
                                 String.fromCharCode.apply(null, HEAPU8.subarray(line, line + lineLength)));
  },
  // Files as byte strings: each byte one character.
  vornak_web_storage_load__deps: ['malloc'],
  vornak_web_storage_load: function (name, lengthOut) {
    var bytes = Module['page'].load(UTF8ToString(name));
    if (bytes === null) return 0;
    var at = _malloc(bytes.length + 1);
    for (var i = 0; i < bytes.length; i++) HEAPU8[at + i] = bytes.charCodeAt(i) & 0xff;
    HEAP32[lengthOut >> 2] = bytes.length;
    return at;
  },
  vornak_web_storage_save: function (name, bytes, length) {
    var parts = [];
    for (var i = 0; i < length; i += 4096) {
      parts.push(String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(length, i + 4096))));
    }
    return Module['page'].save(UTF8ToString(name), parts.join('')) ? 1 : 0;
  },
  vornak_web_storage_erase: function (name) {
    Module['page'].erase(UTF8ToString(name));
  },
});
