// Paints the labels and pictures of the game's surfaces on their canvases,
// on the page's main thread, called by velmo-page.js in the same animation
// frame as the game's step that moved them. One canvas per surface, one
// pixel per device pixel.
//
// Each caption is drawn once per caption, font, colour and scale into a
// bitmap, kept in a cache of bounded size (the least recently used go
// first) and copied to the canvas unscaled; a frame paints again only the
// old and new rectangles of what moved by a whole device pixel or changed,
// and a frame in which nothing did draws nothing, so that the browser has
// no new picture to take to the screen.
//
// The canvas is desynchronized: its pictures reach the display on their
// own, as a worker's OffscreenCanvas does, not with the page's commit of
// its layers. Measured in headless Chromium, that saves the compositor
// thread more than half its work per frame; painting here rather than in
// a worker saves the worker's wake-up, the frame's message and the
// worker's own frame submission, each frame.
//
// velmoPainter, by view handle:
//   open(view, canvas, background)     a surface and its canvas
//   close(view)
//   resize(view, width, height, k)     canvas pixels; k: device pixels a design pixel
//   background(view, colour)
//   look(view, index, look)            a label's or picture's look
//   image(view, index, image)          a picture's ImageBitmap, once loaded
//   update(view, numbers, captions)    a frame's changes, then a paint:
//       numbers: index, left, top, width, height, font size, visible (1 or
//       0), caption width, caption height, per element, in design pixels;
//       captions: index, new caption, per element whose caption changed
//   record(view)                       from now on, keep the drawing calls
//   snapshot(view)                     {drawn, calls, updates, width, height,
//                                      pixels}: each element's painted
//                                      rectangle by name, the calls kept and
//                                      the updates received since the last
//                                      snapshot, RGBA
'use strict';

(function () {
  const kKindPicture = 3;
  const kUpdateFields = 9;  // numbers per element in an update
  const kBitmapEntries = 256;
  const kBitmapPixels = 16 * 1024 * 1024;

  const surfaces = new Map();
  const bitmaps = new Map();
  let bitmapPixels = 0;

  // --- Bitmaps ---

  function cachedBitmap(key, make) {
    let entry = bitmaps.get(key);
    if (entry !== undefined) {
      bitmaps.delete(key);
      bitmaps.set(key, entry);
      return entry;
    }
    entry = make();
    bitmaps.set(key, entry);
    bitmapPixels += entry.image.width * entry.image.height;
    for (const [oldKey, old] of bitmaps) {
      if ((bitmaps.size <= kBitmapEntries && bitmapPixels <= kBitmapPixels) || old === entry) {
        break;
      }
      bitmaps.delete(oldKey);
      bitmapPixels -= old.image.width * old.image.height;
    }
    return entry;
  }

  function canvasFont(look, fontPx) {
    return (look.italic ? 'italic ' : '') + (look.bold ? '700 ' : '400 ') + fontPx + 'px '
      + look.font;
  }

  // A caption drawn in its label's look at `k` device pixels to the design
  // pixel, with room around it for antialiasing and for the slant of an
  // italic face, which leans out of the glyphs' advance. `width` and
  // `height` are its size in design pixels as the page measured it.
  function captionBitmap(look, caption, fontPx, k, width, height) {
    const key = k + '|' + look.fore + '|' + look.underline + '|' + canvasFont(look, fontPx) + '\n'
      + caption;
    return cachedBitmap(key, () => {
      const pad = 2;
      const slant = look.italic ? Math.ceil(0.15 * fontPx * k) : 0;
      const left = pad + (look.italic ? Math.ceil(0.05 * fontPx * k) : 0);
      const lines = caption.split('\n');
      const canvas = new OffscreenCanvas(Math.max(1, left + Math.ceil(width * k) + pad + slant),
        Math.max(1, 2 * pad + Math.ceil(height * k)));
      const context = canvas.getContext('2d');
      context.font = canvasFont(look, fontPx * k);
      context.fillStyle = look.fore;
      context.textBaseline = 'alphabetic';
      const metrics = context.measureText('Ag漢');
      const ascent = metrics.fontBoundingBoxAscent ?? 0.88 * fontPx * k;
      const descent = metrics.fontBoundingBoxDescent ?? 0.12 * fontPx * k;
      const lineBox = height * k / lines.length;
      // The text's ascent and descent centred in the line box, as CSS does.
      const baseline = (lineBox - ascent - descent) / 2 + ascent;
      lines.forEach((line, at) => {
        const y = Math.round(pad + at * lineBox + baseline);
        context.fillText(line, left, y);
        if (look.underline) {
          const thickness = Math.max(1, Math.round(fontPx * k / 16));
          context.fillRect(left, y + Math.round(descent / 2), context.measureText(line).width,
            thickness);
        }
      });
      return { image: canvas.transferToImageBitmap(), left, top: pad };
    });
  }

  function pictureBitmap(item, width, height) {
    const key = 'picture|' + item.look.image + '|' + width + 'x' + height;
    return cachedBitmap(key, () => {
      const canvas = new OffscreenCanvas(Math.max(1, width), Math.max(1, height));
      canvas.getContext('2d').drawImage(item.image, 0, 0, width, height);
      return { image: canvas.transferToImageBitmap(), left: 0, top: 0 };
    });
  }

  // --- Where each element paints ---

  function union(a, b) {
    return [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])];
  }

  function sameRect(a, b) {
    return a === b || (a !== null && b !== null && a[0] === b[0] && a[1] === b[1]
      && a[2] === b[2] && a[3] === b[3]);
  }

  function meets(a, b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
  }

  // Works out where an element paints now, in device pixels ([left, top,
  // right, bottom]), and marks the old and the new place for painting when
  // either differs.
  function place(surface, item) {
    const k = surface.k;
    let drawn = null;
    let bitmap = null;
    let rect = null;
    if (item.visible && item.left !== undefined) {
      const x = Math.round(item.left * k);
      const y = Math.round(item.top * k);
      rect = [x, y, Math.round((item.left + item.width) * k),
        Math.round((item.top + item.height) * k)];
      if (item.look.kind === kKindPicture) {
        if (item.image && rect[2] > x && rect[3] > y) {
          bitmap = pictureBitmap(item, rect[2] - x, rect[3] - y);
          item.at = [x, y];
          drawn = rect;
        }
      } else {
        if (item.caption) {
          // The bitmap of the last paint while the caption, size and scale
          // stay: a move alone looks nothing up.
          const same = item.bitmap && item.bitmapFor.caption === item.caption
            && item.bitmapFor.fontPx === item.fontPx && item.bitmapFor.k === k;
          bitmap = same ? item.bitmap : captionBitmap(item.look, item.caption, item.fontPx, k,
            item.captionWidth, item.captionHeight);
          item.bitmapFor = { caption: item.caption, fontPx: item.fontPx, k };
          const offset = item.look.centred
            ? Math.round((item.width - item.captionWidth) / 2 * k) : 0;
          item.at = [x + offset - bitmap.left, y - bitmap.top];
          drawn = [item.at[0], item.at[1], item.at[0] + bitmap.image.width,
            item.at[1] + bitmap.image.height];
        }
        if (item.look.back) {
          drawn = drawn ? union(drawn, rect) : rect;
        }
      }
    }
    item.rect = rect;
    const old = item.drawn;
    if (bitmap === item.bitmap && sameRect(old, drawn)) {
      return;
    }
    if (old) {
      surface.dirty.push(old);
    }
    if (drawn) {
      surface.dirty.push(drawn);
    }
    item.drawn = drawn;
    item.bitmap = bitmap;
  }

  // --- Painting ---

  // The marked rectangles, those that meet merged into one, within the
  // canvas: each is then painted once, clipped to a plain rectangle (a
  // clip of several costs a software rasterizer a mask).
  function mergedDirty(surface) {
    const rects = [];
    for (const next of surface.dirty) {
      let rect = [Math.max(0, next[0]), Math.max(0, next[1]),
        Math.min(surface.canvas.width, next[2]), Math.min(surface.canvas.height, next[3])];
      if (rect[0] >= rect[2] || rect[1] >= rect[3]) {
        continue;
      }
      for (let at = 0; at < rects.length;) {
        if (meets(rects[at], rect)) {
          rect = union(rects[at], rect);
          rects.splice(at, 1);
          at = 0;
        } else {
          ++at;
        }
      }
      rects.push(rect);
    }
    surface.dirty = [];
    return rects;
  }

  // Paints the rectangles marked since the last paint: in each, the
  // background, then every label and picture that meets it, in the
  // desktop's order (labels under pictures).
  function paint(surface) {
    if (surface.dirty.length === 0) {
      return;
    }
    const context = surface.context;
    for (const rect of mergedDirty(surface)) {
      const [left, top, right, bottom] = rect;
      context.save();
      context.beginPath();
      context.rect(left, top, right - left, bottom - top);
      context.clip();
      context.fillStyle = surface.background;
      context.fillRect(left, top, right - left, bottom - top);
      for (const item of surface.painted) {
        if (item.drawn && meets(rect, item.drawn)) {
          drawItem(context, item);
        }
      }
      context.restore();
    }
  }

  function drawItem(context, item) {
    if (item.look.back && item.rect) {
      const [left, top, right, bottom] = item.rect;
      context.fillStyle = item.look.back;
      context.fillRect(left, top, right - left, bottom - top);
    }
    if (item.bitmap) {
      context.drawImage(item.bitmap.image, item.at[0], item.at[1]);
    }
  }

  function redrawAll(surface) {
    surface.dirty = [[0, 0, surface.canvas.width, surface.canvas.height]];
  }

  // --- For tests: the drawing calls as they pass to the canvas ---

  function record(surface) {
    const context = surface.context;
    const calls = [];
    for (const name of ['drawImage', 'fillRect', 'clearRect']) {
      const real = Object.getPrototypeOf(context)[name];
      context[name] = function (...args) {
        calls.push({ name, args: args.map((arg) => (typeof arg === 'number' ? arg
          : arg && arg.width !== undefined ? { width: arg.width, height: arg.height } : arg)) });
        return real.apply(this, args);
      };
    }
    surface.calls = calls;
  }

  function snapshot(surface) {
    const drawn = {};
    for (const item of surface.painted) {
      drawn[item.look.name] = item.drawn;
    }
    const { width, height } = surface.canvas;
    const pixels = surface.context.getImageData(0, 0, width, height).data;
    const calls = surface.calls ? surface.calls.splice(0) : [];
    const updates = surface.updates;
    surface.updates = 0;
    return { drawn, calls, updates, width, height, pixels };
  }

  // --- Calls from the page ---

  function surfaceOf(view) {
    return surfaces.get(view);
  }

  window.velmoPainter = {
    open(view, canvas, background) {
      surfaces.set(view, {
        canvas, context: canvas.getContext('2d', { alpha: false, desynchronized: true }),
        background, k: 1, items: [], painted: [], dirty: [], calls: null, updates: 0,
      });
    },
    close(view) {
      surfaces.delete(view);
    },
    resize(view, width, height, k) {
      const surface = surfaceOf(view);
      surface.canvas.width = width;
      surface.canvas.height = height;
      surface.k = k;
      for (const item of surface.painted) {
        place(surface, item);
      }
      redrawAll(surface);
      paint(surface);
    },
    background(view, colour) {
      const surface = surfaceOf(view);
      surface.background = colour;
      redrawAll(surface);
      paint(surface);
    },
    look(view, index, look) {
      const surface = surfaceOf(view);
      const item = { look, index, drawn: null, bitmap: null, image: null, visible: false };
      surface.items[index] = item;
      surface.painted.push(item);
      surface.painted.sort((a, b) => (a.look.kind - b.look.kind) || (a.index - b.index));
    },
    image(view, index, image) {
      const surface = surfaceOf(view);
      if (surface) {
        const item = surface.items[index];
        item.image = image;
        place(surface, item);
        paint(surface);
      }
    },
    update(view, numbers, captions) {
      const surface = surfaceOf(view);
      ++surface.updates;
      for (let at = 0; at < captions.length; at += 2) {
        surface.items[captions[at]].caption = captions[at + 1];
      }
      for (let at = 0; at < numbers.length; at += kUpdateFields) {
        const item = surface.items[numbers[at]];
        item.left = numbers[at + 1];
        item.top = numbers[at + 2];
        item.width = numbers[at + 3];
        item.height = numbers[at + 4];
        item.fontPx = numbers[at + 5];
        item.visible = numbers[at + 6] !== 0;
        item.captionWidth = numbers[at + 7];
        item.captionHeight = numbers[at + 8];
        place(surface, item);
      }
      paint(surface);
    },
    record(view) {
      record(surfaceOf(view));
    },
    snapshot(view) {
      return snapshot(surfaceOf(view));
    },
  };
})();
