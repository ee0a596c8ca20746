// The page's WebGL 1 context and the OpenGL ES 2.0 calls the kit makes on it, linked into the
// program with --js-library in place of emscripten's WebGL library, which brings object tables,
// uniform bookkeeping, extensions and error state for the whole API: near a third of the glue
// code that a slow phone downloads and compiles before the first frame. emscripten's library is
// not linked at all (-sAUTO_JS_LIBRARIES=0), so a GL call that is not here fails the link rather
// than reaching a second, unrelated set of tables.
//
// GL names (programs, shaders, buffers, textures, uniform locations) are indices into one table
// of the WebGL objects behind them; 0 names none, and -1 is a uniform location that is not there,
// which WebGL ignores like GL.
mergeInto(LibraryManager.library, {
  // `alignments`: the row alignment of images read from memory (GL_UNPACK_ALIGNMENT, 0x0CF5) and
  // written to it (GL_PACK_ALIGNMENT, 0x0D05), GL's 4 until glPixelStorei sets it.
  $ofkitGL: { context: null, objects: [null], alignments: { 3317: 4, 3333: 4 } },

  // A new GL name for a WebGL object, or 0 for none (a lost context makes none).
  $ofkitGLName__deps: ['$ofkitGL'],
  $ofkitGLName: function (object) {
    if (!object) return 0;
    ofkitGL.objects.push(object);
    return ofkitGL.objects.length - 1;
  },

  // The memory of an image of `height` rows of `width` pixels at `pointer`, each row padded to
  // `alignment` bytes, as WebGL takes it for GL's `format` and `type`: bytes for
  // GL_UNSIGNED_BYTE, else one 16-bit value per pixel (GL_UNSIGNED_SHORT_5_6_5 and the other
  // packed types). No pointer is no image.
  $ofkitGLPixels: function (width, height, format, type, pointer, alignment) {
    if (!pointer) return null;
    // GL_ALPHA, GL_RGB, GL_RGBA, GL_LUMINANCE, GL_LUMINANCE_ALPHA
    var pixelBytes =
      type == 0x1401 ? { 0x1906: 1, 0x1907: 3, 0x1908: 4, 0x1909: 1, 0x190A: 2 }[format] : 2;
    var rowBytes = (width * pixelBytes + alignment - 1) & -alignment;
    var end = pointer + height * rowBytes;
    return type == 0x1401 ? HEAPU8.subarray(pointer, end)
      : HEAPU16.subarray(pointer >> 1, end >> 1);
  },

  // The canvas that `selector` names, `width` × `height` pixels, and its WebGL 1 context with the
  // given attributes (alpha, depth, antialias: 0 or 1) as the current one. Returns 0 where the
  // browser offers no WebGL, else 1. Safari has been seen to hand a WebGL 2 context to a request
  // for WebGL 1, which this refuses.
  //
  // The page may have made the canvas's context already, while the program was on its way; the
  // canvas then hands over that one, whatever is asked here, so its attributes are checked.
  ofkitWebCreateContext__deps: ['$ofkitGL'],
  ofkitWebCreateContext: function (selector, width, height, alpha, depth, antialias) {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return 0;
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('webgl',
      { alpha: !!alpha, depth: !!depth, stencil: false, antialias: !!antialias });
    if (!(context instanceof WebGLRenderingContext)) return 0;
    var made = context.getContextAttributes();  // null while the context is lost
    if (made && (made.alpha != !!alpha || made.depth != !!depth || made.antialias != !!antialias))
      err('the canvas has a WebGL context made with other attributes than the program asks for');
    ofkitGL.context = context;
    return 1;
  },

  // The drawing buffer's size, in pixels.
  ofkitWebCanvasSize__deps: ['$ofkitGL'],
  ofkitWebCanvasSize: function (width, height) {
    var canvas = ofkitGL.context.canvas;
    HEAP32[width >> 2] = canvas.width;
    HEAP32[height >> 2] = canvas.height;
  },

  glCreateProgram__deps: ['$ofkitGLName'],
  glCreateProgram: function () { return ofkitGLName(ofkitGL.context.createProgram()); },
  glCreateShader__deps: ['$ofkitGLName'],
  glCreateShader: function (stage) { return ofkitGLName(ofkitGL.context.createShader(stage)); },
  glGenBuffers__deps: ['$ofkitGLName'],
  glGenBuffers: function (count, names) {
    for (var i = 0; i < count; ++i)
      HEAP32[(names >> 2) + i] = ofkitGLName(ofkitGL.context.createBuffer());
  },
  glGenTextures__deps: ['$ofkitGLName'],
  glGenTextures: function (count, names) {
    for (var i = 0; i < count; ++i)
      HEAP32[(names >> 2) + i] = ofkitGLName(ofkitGL.context.createTexture());
  },
  glDeleteShader__deps: ['$ofkitGL'],
  glDeleteShader: function (shader) {
    ofkitGL.context.deleteShader(ofkitGL.objects[shader]);
    ofkitGL.objects[shader] = null;
  },

  // `count` strings, each `lengths[i]` bytes long, or up to its terminating 0 where there are no
  // lengths or a length is negative.
  glShaderSource__deps: ['$ofkitGL'],
  glShaderSource: function (shader, count, strings, lengths) {
    var source = '';
    for (var i = 0; i < count; ++i) {
      var length = lengths ? HEAP32[(lengths >> 2) + i] : -1;
      source += UTF8ToString(HEAP32[(strings >> 2) + i], length < 0 ? undefined : length);
    }
    ofkitGL.context.shaderSource(ofkitGL.objects[shader], source);
  },
  glCompileShader__deps: ['$ofkitGL'],
  glCompileShader: function (shader) { ofkitGL.context.compileShader(ofkitGL.objects[shader]); },
  glAttachShader__deps: ['$ofkitGL'],
  glAttachShader: function (program, shader) {
    ofkitGL.context.attachShader(ofkitGL.objects[program], ofkitGL.objects[shader]);
  },
  glBindAttribLocation__deps: ['$ofkitGL'],
  glBindAttribLocation: function (program, index, name) {
    ofkitGL.context.bindAttribLocation(ofkitGL.objects[program], index, UTF8ToString(name));
  },
  glLinkProgram__deps: ['$ofkitGL'],
  glLinkProgram: function (program) { ofkitGL.context.linkProgram(ofkitGL.objects[program]); },
  // A parameter WebGL answers as a number or a boolean (GL_LINK_STATUS, GL_ATTACHED_SHADERS, ...).
  glGetProgramiv__deps: ['$ofkitGL'],
  glGetProgramiv: function (program, parameter, value) {
    HEAP32[value >> 2] = ofkitGL.context.getProgramParameter(ofkitGL.objects[program], parameter);
  },
  glGetError__deps: ['$ofkitGL'],
  glGetError: function () { return ofkitGL.context.getError(); },
  glUseProgram__deps: ['$ofkitGL'],
  glUseProgram: function (program) { ofkitGL.context.useProgram(ofkitGL.objects[program]); },
  glGetUniformLocation__deps: ['$ofkitGLName'],
  glGetUniformLocation: function (program, name) {
    return ofkitGLName(
      ofkitGL.context.getUniformLocation(ofkitGL.objects[program], UTF8ToString(name))) || -1;
  },
  glUniform1i__deps: ['$ofkitGL'],
  glUniform1i: function (location, value) {
    ofkitGL.context.uniform1i(ofkitGL.objects[location], value);
  },

  glBindBuffer__deps: ['$ofkitGL'],
  glBindBuffer: function (target, buffer) {
    ofkitGL.context.bindBuffer(target, ofkitGL.objects[buffer]);
  },
  // No data: `size` bytes, cleared.
  glBufferData__deps: ['$ofkitGL'],
  glBufferData: function (target, size, data, usage) {
    ofkitGL.context.bufferData(target, data ? HEAPU8.subarray(data, data + size) : size, usage);
  },
  glBufferSubData__deps: ['$ofkitGL'],
  glBufferSubData: function (target, offset, size, data) {
    ofkitGL.context.bufferSubData(target, offset, HEAPU8.subarray(data, data + size));
  },
  glEnableVertexAttribArray__deps: ['$ofkitGL'],
  glEnableVertexAttribArray: function (index) { ofkitGL.context.enableVertexAttribArray(index); },
  // `offset`: into the bound buffer, in bytes.
  glVertexAttribPointer__deps: ['$ofkitGL'],
  glVertexAttribPointer: function (index, size, type, normalized, stride, offset) {
    ofkitGL.context.vertexAttribPointer(index, size, type, !!normalized, stride, offset);
  },

  glBindTexture__deps: ['$ofkitGL'],
  glBindTexture: function (target, texture) {
    ofkitGL.context.bindTexture(target, ofkitGL.objects[texture]);
  },
  glTexParameteri__deps: ['$ofkitGL'],
  glTexParameteri: function (target, parameter, value) {
    ofkitGL.context.texParameteri(target, parameter, value);
  },
  glPixelStorei__deps: ['$ofkitGL'],
  glPixelStorei: function (parameter, value) {
    ofkitGL.alignments[parameter] = value;
    ofkitGL.context.pixelStorei(parameter, value);
  },
  glTexImage2D__deps: ['$ofkitGL', '$ofkitGLPixels'],
  glTexImage2D: function (target, level, internalFormat, width, height, border, format, type,
    pixels) {
    ofkitGL.context.texImage2D(target, level, internalFormat, width, height, border, format, type,
      ofkitGLPixels(width, height, format, type, pixels, ofkitGL.alignments[3317]));
  },
  glTexSubImage2D__deps: ['$ofkitGL', '$ofkitGLPixels'],
  glTexSubImage2D: function (target, level, x, y, width, height, format, type, pixels) {
    ofkitGL.context.texSubImage2D(target, level, x, y, width, height, format, type,
      ofkitGLPixels(width, height, format, type, pixels, ofkitGL.alignments[3317]));
  },
  glReadPixels__deps: ['$ofkitGL', '$ofkitGLPixels'],
  glReadPixels: function (x, y, width, height, format, type, pixels) {
    ofkitGL.context.readPixels(x, y, width, height, format, type,
      ofkitGLPixels(width, height, format, type, pixels, ofkitGL.alignments[3333]));
  },

  glDisable__deps: ['$ofkitGL'],
  glDisable: function (capability) { ofkitGL.context.disable(capability); },
  glViewport__deps: ['$ofkitGL'],
  glViewport: function (x, y, width, height) { ofkitGL.context.viewport(x, y, width, height); },
  glClearColor__deps: ['$ofkitGL'],
  glClearColor: function (red, green, blue, alpha) {
    ofkitGL.context.clearColor(red, green, blue, alpha);
  },
  glClear__deps: ['$ofkitGL'],
  glClear: function (mask) { ofkitGL.context.clear(mask); },
  glDrawArrays__deps: ['$ofkitGL'],
  glDrawArrays: function (mode, first, count) { ofkitGL.context.drawArrays(mode, first, count); },
  glFinish__deps: ['$ofkitGL'],
  glFinish: function () { ofkitGL.context.finish(); },
});
