// The browser side of platform/web: functions the C++ code calls, linked with --js-library.
mergeInto(LibraryManager.library, {
  // The device's language as a C locale name ("ko_KR.UTF-8"), for the host's country and language.
  dk_web_locale: function () {
    var language = (navigator.languages && navigator.languages[0]) || navigator.language || 'en-US';
    var text = language.replace('-', '_') + '.UTF-8';
    var size = lengthBytesUTF8(text) + 1;
    var memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
  },

  // Opens an http(s) address in a new tab; 0 for anything else.
  dk_web_open_tab: function (url) {
    var address = UTF8ToString(url);
    if (!/^https?:\/\//i.test(address)) return 0;
    window.open(address, '_blank', 'noopener');
    return 1;
  },

  // Lays a text out with the device's fonts on a canvas of its own: lines break at "\n", and with a
  // wrap width at spaces and between CJK characters; a word wider than the box breaks between
  // characters (graphemes, so a combining mark stays with its letter). Writes width, height and
  // line count to out[0..2] and keeps the layout for dk_web_text_draw.
  dk_web_text_layout: function (text, size, bold, italic, wrap, alignX, spacing, out) {
    var canvas = Module.dkTextCanvas || (Module.dkTextCanvas = document.createElement('canvas'));
    var g = canvas.getContext('2d', { willReadFrequently: true });
    var font = (italic ? 'italic ' : '') + (bold ? 'bold ' : '') + size + 'px sans-serif';
    g.font = font;
    var cjk = /[\u1100-\u11ff\u2e80-\u9fff\uac00-\ud7af\uf900-\ufaff\uff00-\uffef]/;
    var graphemes = function (s) {
      if (typeof Intl != 'undefined' && Intl.Segmenter)
        return Array.from(new Intl.Segmenter().segment(s), function (x) { return x.segment; });
      return Array.from(s);
    };
    var fits = function (s) { return g.measureText(s.trimEnd()).width <= wrap; };
    var lines = [];
    UTF8ToString(text).split('\n').forEach(function (paragraph) {
      if (wrap <= 0) { lines.push(paragraph); return; }
      var tokens = [], word = '';
      graphemes(paragraph).forEach(function (c) {
        if (cjk.test(c)) {
          if (word) tokens.push(word);
          tokens.push(c);
          word = '';
        } else {
          word += c;
          if (c == ' ') { tokens.push(word); word = ''; }
        }
      });
      if (word) tokens.push(word);
      var line = '';
      tokens.forEach(function (token) {
        if (fits(line + token)) { line += token; return; }
        if (line) lines.push(line.trimEnd());
        line = '';
        graphemes(token).forEach(function (c) {
          if (line && !fits(line + c)) { lines.push(line); line = ''; }
          line += c;
        });
      });
      lines.push(line.trimEnd());
    });
    var lineHeight = Math.ceil(size * 1.25 * spacing);
    var widths = lines.map(function (l) { return Math.ceil(g.measureText(l).width); });
    var width = Math.max.apply(null, widths.concat([0]));
    if (wrap > 0) width = Math.min(width, wrap);
    if (!lines.some(function (l) { return l.trim().length > 0; })) width = 0;
    var height = lines.length ? Math.ceil(size * 1.25) + lineHeight * (lines.length - 1) : 0;
    Module.dkTextLayout = { font: font, lines: lines, widths: widths, lineHeight: lineHeight, size: size,
                            width: width, height: height, alignX: alignX };
    HEAP32[out >> 2] = width;
    HEAP32[(out >> 2) + 1] = height;
    HEAP32[(out >> 2) + 2] = lines.length;
  },

  // Draws the last layout white on clear and copies its alpha, width*height bytes, to dst.
  dk_web_text_draw: function (dst) {
    var layout = Module.dkTextLayout;
    var canvas = Module.dkTextCanvas;
    canvas.width = layout.width;
    canvas.height = layout.height;
    var g = canvas.getContext('2d', { willReadFrequently: true });
    g.font = layout.font;
    g.fillStyle = '#fff';
    g.textBaseline = 'alphabetic';
    var ascent = Math.round(layout.size * 0.95);
    layout.lines.forEach(function (line, i) {
      var x = (layout.width - layout.widths[i]) * layout.alignX;
      g.fillText(line, Math.round(x), ascent + i * layout.lineHeight);
    });
    var pixels = g.getImageData(0, 0, layout.width, layout.height).data;
    for (var p = 0, n = layout.width * layout.height; p < n; ++p) HEAPU8[dst + p] = pixels[p * 4 + 3];
  },

  // Web Audio voices: $dkAudio keeps the context, the decoded clips by file and the live voices.
  $dkAudio: {
    context: null,
    clips: {},
    voices: {},
    next: 1,
    Context: function () {
      if (!dkAudio.context) {
        var Kind = window.AudioContext || window.webkitAudioContext;
        if (!Kind) return null;
        dkAudio.context = new Kind(); // the page resumes it on the first touch
        Module.dkAudio = dkAudio; // for the browser tests
      }
      return dkAudio.context;
    },
    // The decoded clip of a file, as a promise (decoded once; null when it cannot be).
    Clip: function (file) {
      if (!dkAudio.clips[file]) {
        var context = dkAudio.Context();
        var bytes;
        try { bytes = FS.readFile(file); } catch (e) { bytes = null; }
        dkAudio.clips[file] = !context || !bytes ? Promise.resolve(null)
          : context.decodeAudioData(bytes.slice().buffer).catch(function () { return null; });
      }
      return dkAudio.clips[file];
    },
    Apply: function (voice) {
      if (voice.gain) voice.gain.gain.value = voice.mute ? 0 : Math.max(0, Math.min(1, voice.volume));
    },
  },

  dk_web_audio_play__deps: ['$dkAudio'],
  dk_web_audio_play: function (file, volume, loop, mute) {
    var context = dkAudio.Context();
    if (!context) return 0;
    var id = dkAudio.next++;
    var voice = { volume: volume, mute: !!mute, playing: true, source: null, gain: null };
    dkAudio.voices[id] = voice;
    dkAudio.Clip(UTF8ToString(file)).then(function (buffer) {
      if (!voice.playing) return;
      if (!buffer) { voice.playing = false; return; }
      voice.gain = context.createGain();
      voice.gain.connect(context.destination);
      dkAudio.Apply(voice);
      voice.source = context.createBufferSource();
      voice.source.buffer = buffer;
      voice.source.loop = !!loop;
      voice.source.connect(voice.gain);
      voice.source.onended = function () { voice.playing = false; delete dkAudio.voices[id]; };
      voice.source.start();
    });
    return id;
  },

  dk_web_audio_stop__deps: ['$dkAudio'],
  dk_web_audio_stop: function (id) {
    var voice = dkAudio.voices[id];
    if (!voice) return;
    voice.playing = false;
    if (voice.source) voice.source.stop();
    delete dkAudio.voices[id];
  },

  dk_web_audio_playing__deps: ['$dkAudio'],
  dk_web_audio_playing: function (id) {
    var voice = dkAudio.voices[id];
    return voice && voice.playing ? 1 : 0;
  },

  // A negative volume or mute leaves that setting as it is.
  dk_web_audio_gain__deps: ['$dkAudio'],
  dk_web_audio_gain: function (id, volume, mute) {
    var voice = dkAudio.voices[id];
    if (!voice) return;
    if (volume >= 0) voice.volume = volume;
    if (mute >= 0) voice.mute = !!mute;
    dkAudio.Apply(voice);
  },
});
