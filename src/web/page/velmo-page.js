// The page's side of Velmo: draws the game's windows as the C++ views ask
// (src/web/PageBridge.cpp calls the members of `velmoPage`), and reports the
// player's clicks, committed text, keys and menu choices back to them (the
// exported functions of src/web/PageEvents.cpp). Then it loads the game.
//
// For tests and tools: every element of the game has its model's name as
// its id ("teki2", "jiki", "hozon"), every menu item "menu-" and its name
// ("menu-normal"), the about box the id "version". <html> carries
// data-velmo-state: "loading", then "running" once the title screen stands,
// "ended" after 終了.
'use strict';

(function () {
  const kKindLabel = 0;
  const kKindTextBox = 1;
  const kKindButton = 2;
  const kKindPicture = 3;
  // The menu item that loads the player's word file.
  const kWordFileCommand = 'user';

  const root = document.documentElement;
  root.dataset.velmoState = 'loading';

  // Surfaces by view handle: { view, box, client, elements[], menus[], dialog }.
  const surfaces = new Map();
  let mainView = 0;
  let ended = false;
  let scale = 1;

  function game() {
    return window.Module;
  }

  // Calls into the game. A command that waits for the browser (a save, the
  // word file's chooser) returns to the page at once and goes on when the
  // browser answers; the calls that can lead to one are made `async` (their
  // answer is then a promise), the key press keeps its answer at hand.
  function call(name, types, args, async = true) {
    if (ended) {
      return 0;
    }
    try {
      return game().ccall(name, types[0], types.slice(1), args, { async });
    } catch (error) {
      // 終了 leaves the program this way, from inside the call that chose it.
      if (error && error.name === 'ExitStatus') {
        return 0;
      }
      throw error;
    }
  }

  // --- Scaling: the design's pixels, scaled as one to fit the window ---

  // The play surface's canvas has one pixel per device pixel: `k` device
  // pixels to a design pixel. The DOM layer above it (the input box, the
  // button and the labels' accessible mirror) is scaled by a transform.
  function fitStage() {
    const surface = surfaces.get(mainView);
    if (!surface) {
      return;
    }
    const room = document.getElementById('stage-frame').getBoundingClientRect();
    scale = Math.max(0.1, Math.min(room.width / surface.width, room.height / surface.height));
    for (const each of surfaces.values()) {
      fitSurface(each);
    }
    // The surface, centred in the room, starts on a whole device pixel, so
    // that the canvas's pixels are the screen's.
    const ratio = window.devicePixelRatio || 1;
    const style = surface.box.style;
    style.left = '0px';
    style.top = '0px';
    const at = surface.box.getBoundingClientRect();
    const snap = (value) => (Math.round(value * ratio) - value * ratio) / ratio;
    style.left = snap(at.left) + 'px';
    style.top = snap(at.top) + 'px';
  }

  function fitSurface(surface) {
    const ratio = window.devicePixelRatio || 1;
    const pixelWidth = Math.max(1, Math.round(surface.width * scale * ratio));
    const pixelHeight = Math.max(1, Math.round(surface.height * scale * ratio));
    for (const style of [surface.box.style, surface.canvas.style]) {
      style.width = pixelWidth / ratio + 'px';
      style.height = pixelHeight / ratio + 'px';
    }
    surface.client.style.transform = 'scale(' + scale + ')';
    if (surface.pixelWidth !== pixelWidth || surface.pixelHeight !== pixelHeight) {
      surface.pixelWidth = pixelWidth;
      surface.pixelHeight = pixelHeight;
      surface.k = pixelWidth / surface.width;
      surface.ratio = ratio;
      velmoPainter.resize(surface.view, pixelWidth, pixelHeight, surface.k);
    }
  }

  // A page zoom or a move to another screen changes the pixel ratio.
  function watchPixelRatio() {
    const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', () => {
      fitStage();
      watchPixelRatio();
    }, { once: true });
  }

  // --- Surfaces and elements ---

  function openSurface(view, container, caption, width, height, background, dialog) {
    const surface = {
      view, width, height, elements: [], menus: [], dialog, container, k: 1, ratio: 1,
      pixelWidth: 0, pixelHeight: 0, mirrorPending: false, pointer: '',
      painted: [],  // the labels, then the pictures, each in the window's order
      changes: [],  // this frame's changes of painted elements, for the painter
      captions: [],  // and their new captions: [index, caption, ...]
    };
    if (dialog) {
      const box = document.createElement('dialog');
      box.id = container;
      box.className = 'velmo-dialog';
      box.setAttribute('aria-label', caption);
      const bar = document.createElement('div');
      bar.className = 'velmo-titlebar';
      const title = document.createElement('span');
      title.textContent = caption;
      const close = document.createElement('button');
      close.type = 'button';
      close.id = container + '-close';
      close.textContent = '✕';
      close.setAttribute('aria-label', '閉じる');
      close.addEventListener('click', () => call('velmoWebClosed', [null, 'number'], [view]));
      bar.append(title, close);
      const frame = document.createElement('div');
      frame.className = 'velmo-dialog-box';
      const client = document.createElement('div');
      client.className = 'velmo-client';
      frame.append(client);
      box.append(bar, frame);
      box.addEventListener('cancel', (event) => {
        event.preventDefault();
        call('velmoWebClosed', [null, 'number'], [view]);
      });
      document.body.append(box);
      surface.root = box;
      surface.box = frame;
      surface.client = client;
    } else {
      mainView = view;
      surface.root = document.getElementById('stage-box');
      surface.box = surface.root;
      surface.client = document.getElementById(container);
      document.title = caption;
    }
    surface.client.style.width = width + 'px';
    surface.client.style.height = height + 'px';
    // The labels and pictures are painted on the canvas under the client's
    // controls, by the painter (velmo-paint.js); the mirror, above it, gives
    // them to assistive tools.
    const canvas = document.createElement('canvas');
    canvas.className = 'velmo-canvas';
    canvas.setAttribute('aria-hidden', 'true');
    surface.box.prepend(canvas);
    surface.canvas = canvas;
    velmoPainter.open(view, canvas, resolveColour(background));
    watchPointer(surface);
    surface.mirror = document.createElement('div');
    surface.mirror.className = 'velmo-mirror';
    surface.client.prepend(surface.mirror);
    surface.background = background;
    surfaces.set(view, surface);
    if (dialog) {
      fitSurface(surface);
      surface.root.show();
      surface.root.querySelector('button').focus({ preventScroll: true });
    } else {
      fitStage();
    }
  }

  function closeSurface(view) {
    const surface = surfaces.get(view);
    if (surface && surface.dialog) {
      surface.root.remove();
      surfaces.delete(view);
      velmoPainter.close(view);
      focusGame();
    }
  }

  function setBackground(view, background) {
    const surface = surfaces.get(view);
    if (surface.background !== background) {
      surface.background = background;
      velmoPainter.background(view, resolveColour(background));
    }
  }

  function setCaption(view, caption) {
    const surface = surfaces.get(view);
    if (surface.dialog) {
      surface.root.querySelector('.velmo-titlebar span').textContent = caption;
    } else {
      document.title = caption;
    }
  }

  function addElement(view, index, look) {
    const surface = surfaces.get(view);
    let element;
    const painted = look.kind === kKindLabel || look.kind === kKindPicture;
    if (look.kind === kKindTextBox) {
      element = document.createElement('input');
      element.type = 'text';
      element.autocomplete = 'off';
      element.spellcheck = false;
      element.lang = 'ja';
      element.setAttribute('autocapitalize', 'off');
      element.setAttribute('aria-label', '入力欄');
      watchInput(view, index, element);
    } else if (look.kind === kKindButton) {
      element = document.createElement('button');
      element.type = 'button';
      element.addEventListener('click', () => call('velmoWebClick', [null, 'number', 'number'], [view, index]));
    } else if (look.kind === kKindPicture) {
      // Pictures say nothing to a screen reader; their mirror keeps their
      // name and whether they show.
      element = document.createElement('div');
      element.className = 'velmo-mirror-item';
      element.setAttribute('aria-hidden', 'true');
    } else {
      element = document.createElement('div');
      element.className = 'velmo-mirror-item';
      if (look.centred) {
        element.classList.add('centred');
      }
      if (look.clickable) {
        element.setAttribute('role', 'button');
        element.tabIndex = 0;
        // A screen reader's activation: the mouse's clicks reach the canvas.
        element.addEventListener('click', () => call('velmoWebClick', [null, 'number', 'number'], [view, index]));
      }
    }
    element.id = look.name;
    element.dataset.velmoName = look.name;
    element.classList.add('velmo-element');
    const style = element.style;
    if (look.kind !== kKindPicture) {
      style.fontFamily = look.font;
      style.fontSize = look.fontPx + 'px';
      style.fontWeight = look.bold ? '700' : '400';
      style.fontStyle = look.italic ? 'italic' : 'normal';
      style.textDecoration = look.underline ? 'underline' : 'none';
      if (!painted) {
        style.color = look.fore;
      }
      if (look.italic && look.kind === kKindLabel) {
        // Room for the slant of the last glyph, which its box leaves out.
        style.paddingRight = '0.2em';
      }
    }
    if (look.back && !painted) {
      style.background = look.back;
    }
    if (look.kind === kKindTextBox) {
      style.setProperty('--velmo-disabled-text', look.disabledFore);
    }
    if (look.pointer && !painted) {
      style.cursor = pointerCss(look.pointer);
    }
    if (look.kind === kKindTextBox || look.kind === kKindButton) {
      style.width = look.width + 'px';
      style.height = look.height + 'px';
    }
    const item = { element, look, index, caption: null, shown: {} };
    if (painted) {
      item.painted = true;
      surface.painted.push(item);
      surface.painted.sort((a, b) => (a.look.kind - b.look.kind) || (a.index - b.index));
      element.hidden = true;
      surface.mirror.append(element);
      velmoPainter.look(view, index, {
        name: look.name, kind: look.kind, font: look.font, bold: look.bold, italic: look.italic,
        underline: look.underline, centred: look.centred, image: look.image,
        fore: resolveColour(look.fore), back: look.back ? resolveColour(look.back) : '',
      });
      if (look.kind === kKindPicture) {
        const image = new Image();
        image.addEventListener('load', () => createImageBitmap(image).then((bitmap) => {
          velmoPainter.image(view, index, bitmap);
        }));
        image.src = 'assets/' + look.image;
      }
    } else {
      surface.client.append(element);
    }
    surface.elements[index] = item;
  }

  function pointerCss(pointer) {
    return 'url("assets/' + pointer + '") 0 0, pointer';
  }

  // Caption sizes, measured once per face, size and caption: the width by a
  // canvas's text metrics (which lay nothing out), the height of a line box
  // once per face and size from a hidden element, outside the scaled
  // surface. Nothing in a frame reads the page's layout.
  const captionSizes = new Map();
  const lineHeights = new Map();
  let measureContext = null;
  let measurer = null;

  // A line's height: that of a line of Latin letters alone, or of one with
  // Japanese too, whose fallback face may make the line box taller.
  function lineHeight(look, fontPx, latinOnly) {
    const key = look.font + '|' + look.bold + '|' + look.italic + '|' + fontPx + '|' + latinOnly;
    let height = lineHeights.get(key);
    if (height === undefined) {
      if (!measurer) {
        measurer = document.createElement('div');
        measurer.className = 'velmo-measure';
        measurer.setAttribute('aria-hidden', 'true');
        document.body.append(measurer);
      }
      const style = measurer.style;
      style.fontFamily = look.font;
      style.fontWeight = look.bold ? '700' : '400';
      style.fontStyle = look.italic ? 'italic' : 'normal';
      style.fontSize = fontPx + 'px';
      measurer.textContent = latinOnly ? 'Ag' : 'Ag漢';
      height = measurer.getBoundingClientRect().height;
      lineHeights.set(key, height);
    }
    return height;
  }

  // The canvas font of a look at a size in pixels.
  function canvasFont(look, fontPx) {
    return (look.italic ? 'italic ' : '') + (look.bold ? '700 ' : '400 ') + fontPx + 'px '
      + look.font;
  }

  function captionSize(look, caption, fontPx) {
    const font = canvasFont(look, fontPx);
    const key = font + '\n' + caption;
    let size = captionSizes.get(key);
    if (size === undefined) {
      if (!measureContext) {
        measureContext = document.createElement('canvas').getContext('2d');
      }
      measureContext.font = font;
      const lines = caption.split('\n');
      let width = 0;
      for (const line of lines) {
        width = Math.max(width, measureContext.measureText(line).width);
      }
      if (look.italic && look.kind === kKindLabel) {
        width += 0.2 * fontPx;  // the slant's room, as the label's padding gives it
      }
      const latinOnly = /^[\x00-\x7f]*$/.test(caption);
      size = caption === '' ? [0, 0] : [Math.ceil(width - 0.01),
        Math.ceil(lines.length * lineHeight(look, fontPx, latinOnly) - 0.01)];
      captionSizes.set(key, size);
    }
    return size;
  }

  function measureCaption(view, index, caption, fontPx) {
    return captionSize(surfaces.get(view).elements[index].look, caption, fontPx);
  }

  // One frame's updates of a view's elements: eight integers each (index,
  // left, top, width, height, font size in thousandths of a pixel, flags:
  // 1 visible, 2 enabled, 4 a new caption, and the caption's offset, read
  // by `captionAt`). The changes of labels and pictures go to the painter
  // in one call; the DOM is written only where a property changed.
  function updateElements(view, records, captionAt) {
    const surface = surfaces.get(view);
    for (let at = 0; at < records.length; at += 8) {
      const item = surface.elements[records[at]];
      const flags = records[at + 6];
      updateElement(surface, item, records[at + 1], records[at + 2], records[at + 3],
        records[at + 4], records[at + 5] / 1000, (flags & 1) !== 0, (flags & 2) !== 0,
        (flags & 4) !== 0 ? captionAt(records[at + 7]) : null);
    }
    if (surface.changes.length > 0) {
      velmoPainter.update(view, surface.changes, surface.captions);
      surface.changes.length = 0;
      surface.captions.length = 0;
    }
  }

  function updateElement(surface, item, left, top, width, height, fontPx, visible, enabled,
    caption) {
    const element = item.element;
    const last = item.shown;
    if (item.painted) {
      // A label or a picture: painted, and mirrored for assistive tools.
      const moved = last.left !== left || last.top !== top || last.width !== width
        || last.height !== height;
      const newCaption = caption !== null && caption !== item.caption;
      const changed = last.visible !== visible || last.fontPx !== fontPx
        || last.enabled !== enabled || newCaption;
      if (!moved && !changed) {
        return;
      }
      if (newCaption || last.fontPx !== fontPx) {
        const text = newCaption ? caption : item.caption;
        item.captionSize = item.look.kind === kKindLabel && text
          ? captionSize(item.look, text, fontPx) : [0, 0];
      }
      last.left = left;
      last.top = top;
      last.width = width;
      last.height = height;
      last.fontPx = fontPx;
      last.visible = visible;
      last.enabled = enabled;
      if (newCaption) {
        item.caption = caption;
      }
      surface.changes.push(item.index, left, top, width, height, fontPx, visible ? 1 : 0,
        item.captionSize[0], item.captionSize[1]);
      if (newCaption) {
        surface.captions.push(item.index, caption);
      }
      if (changed) {
        updateMirror(item);
      } else {
        item.mirrorStale = true;
        scheduleMirror(surface);
      }
      return;
    }
    const style = element.style;
    if (last.left !== left || last.top !== top) {
      last.left = left;
      last.top = top;
      style.transform = 'translate(' + left + 'px,' + top + 'px)';
    }
    if (last.visible !== visible) {
      last.visible = visible;
      element.hidden = !visible;
    }
    if (caption !== null && item.look.kind === kKindButton && item.caption !== caption) {
      item.caption = caption;
      element.textContent = caption;
    }
    if (last.enabled !== enabled) {
      last.enabled = enabled;
      const wasFocused = document.activeElement === element;
      element.disabled = !enabled;
      if (wasFocused && !enabled) {
        focusGame();
      }
    }
  }

  // --- The accessible mirror of the painted elements ---

  // Each label has an element of the same caption, in the same order,
  // shown and hidden with it, in its face and place, its text transparent
  // over the canvas: what a screen reader reads and points at. It follows
  // a caption, a font or a visibility at once; a move alone only a while
  // later, a few times a second, so that the labels' moves cost the page
  // no style or layout in a frame.
  const kMirrorDelayMs = 250;

  function updateMirror(item) {
    item.mirrorStale = false;
    const element = item.element;
    const style = element.style;
    const last = item.shown;
    const mirrored = item.mirrored || (item.mirrored = {});
    if (mirrored.left !== last.left || mirrored.top !== last.top) {
      mirrored.left = last.left;
      mirrored.top = last.top;
      style.transform = 'translate(' + last.left + 'px,' + last.top + 'px)';
    }
    if (mirrored.width !== last.width || mirrored.height !== last.height) {
      mirrored.width = last.width;
      mirrored.height = last.height;
      style.width = last.width + 'px';
      style.height = last.height + 'px';
    }
    if (element.hidden === last.visible) {
      element.hidden = !last.visible;
    }
    if (item.look.kind !== kKindLabel) {
      return;
    }
    if (mirrored.fontPx !== last.fontPx) {
      mirrored.fontPx = last.fontPx;
      style.fontSize = last.fontPx + 'px';
    }
    if (mirrored.caption !== item.caption) {
      mirrored.caption = item.caption;
      element.textContent = item.caption;
    }
    if (mirrored.enabled !== last.enabled) {
      mirrored.enabled = last.enabled;
      element.setAttribute('aria-disabled', last.enabled ? 'false' : 'true');
    }
  }

  function scheduleMirror(surface) {
    if (!surface.mirrorPending) {
      surface.mirrorPending = true;
      setTimeout(() => {
        surface.mirrorPending = false;
        for (const item of surface.elements) {
          if (item && item.mirrorStale) {
            updateMirror(item);
          }
        }
      }, kMirrorDelayMs);
    }
  }

  // Colours by the shared policy, as CSS gives them: a desktop colour is a
  // custom property of the page.
  const resolvedColours = new Map();

  function resolveColour(colour) {
    if (!colour.startsWith('var(')) {
      return colour;
    }
    let value = resolvedColours.get(colour);
    if (value === undefined) {
      const name = colour.slice(4, -1).trim();
      value = getComputedStyle(root).getPropertyValue(name).trim() || '#000000';
      resolvedColours.set(colour, value);
    }
    return value;
  }

  // --- The mouse over the canvas: the design's pointer, the labels' clicks ---

  // The topmost painted element under a point of the canvas (CSS pixels
  // from its corner), by the element models' rectangles.
  function elementAt(surface, x, y) {
    const designX = x * surface.ratio / surface.k;
    const designY = y * surface.ratio / surface.k;
    let found = null;
    for (const item of surface.painted) {
      const last = item.shown;
      if (last.visible && last.left !== undefined
          && designX >= last.left && designX < last.left + last.width
          && designY >= last.top && designY < last.top + last.height) {
        found = item;
      }
    }
    return found;
  }

  function watchPointer(surface) {
    const canvas = surface.canvas;
    canvas.addEventListener('mousemove', (event) => {
      const item = elementAt(surface, event.offsetX, event.offsetY);
      const pointer = item && item.look.pointer ? pointerCss(item.look.pointer) : '';
      if (surface.pointer !== pointer) {
        surface.pointer = pointer;
        canvas.style.cursor = pointer;
      }
    });
    canvas.addEventListener('click', (event) => {
      const item = elementAt(surface, event.offsetX, event.offsetY);
      if (item && item.look.clickable && item.shown.enabled) {
        call('velmoWebClick', [null, 'number', 'number'], [surface.view, item.index]);
      }
    });
  }

  // The element named `name`, for tests and tools: its view and index, and
  // where it stands in design pixels: {view, index, left, top, width,
  // height, visible, caption}.
  function elementOf(name) {
    for (const surface of surfaces.values()) {
      const index = surface.elements.findIndex((entry) => entry && entry.look.name === name);
      if (index >= 0) {
        const item = surface.elements[index];
        const shown = item.shown;
        return {view: surface.view, index, left: shown.left, top: shown.top, width: shown.width,
          height: shown.height, visible: shown.visible, caption: item.caption};
      }
    }
    return null;
  }

  // For tests: the painter's drawing calls and pixels of a view's canvas
  // (the main view's when none is named).
  const testHook = {
    // From now on the painter keeps its drawing calls, which the next
    // snapshot gives.
    recordDrawing(view = mainView) {
      velmoPainter.record(view);
    },
    // A promise of the canvas as the painter last painted it: {drawn (each
    // painted element's device rectangle [left, top, right, bottom] or
    // null, by name), calls and updates (the frames' changes received,
    // both since the last snapshot), width, height, pixels (RGBA)}.
    snapshot(view = mainView) {
      return Promise.resolve(velmoPainter.snapshot(view));
    },
    surfaceOf(view = mainView) {
      const surface = surfaces.get(view);
      return { k: surface.k, width: surface.pixelWidth, height: surface.pixelHeight,
        cssWidth: surface.canvas.getBoundingClientRect().width };
    },
  };

  function setInputText(view, index, text) {
    const element = surfaces.get(view).elements[index].element;
    if (element.value !== text) {
      element.value = text;
    }
  }

  function focusElement(view, index) {
    const surface = surfaces.get(view);
    if (!surface) {
      return;
    }
    if (index < 0) {
      const first = surface.root.querySelector('button');
      (first || surface.root).focus({ preventScroll: true });
      return;
    }
    const element = surface.elements[index].element;
    if (!element.hidden && !element.disabled) {
      element.focus({ preventScroll: true });
    }
  }

  // The game's place for the keyboard: the input box where it takes text.
  function focusGame() {
    const surface = surfaces.get(mainView);
    if (!surface) {
      return;
    }
    const input = surface.elements.find((item) => item && item.look.kind === kKindTextBox);
    if (input && !input.element.hidden && !input.element.disabled) {
      input.element.focus({ preventScroll: true });
    } else {
      surface.client.focus({ preventScroll: true });
    }
  }

  // --- The input box and the input method ---

  let hintShown = false;
  let hintTimer = 0;

  function showImeHint() {
    if (hintShown) {
      return;
    }
    hintShown = true;
    const hint = document.getElementById('ime-hint');
    hint.textContent = '英字が入力されました。日本語の単語は、日本語入力をオンにして入力します'
      + '（「半角/全角」キー、Mac は「かな」キー）。';
    hint.hidden = false;
    hintTimer = setTimeout(hideImeHint, 12000);
  }

  function hideImeHint() {
    clearTimeout(hintTimer);
    document.getElementById('ime-hint').hidden = true;
  }

  // Only committed text reaches the game: nothing while a composition runs,
  // the box's text when it ends, and the text of keys typed without one.
  function watchInput(view, index, element) {
    let composing = false;
    const enter = () => call('velmoWebEnterText', [null, 'number', 'number', 'string'],
      [view, index, element.value]);
    element.addEventListener('compositionstart', () => {
      composing = true;
      hideImeHint();
    });
    element.addEventListener('compositionend', () => {
      composing = false;
      enter();
    });
    element.addEventListener('input', (event) => {
      // Firefox follows compositionend with an input event of the
      // composition's text, already taken there.
      if (composing || event.isComposing || event.inputType === 'insertCompositionText') {
        return;
      }
      if (event.inputType === 'insertText' && /^[\x21-\x7e]+$/.test(event.data || '')) {
        showImeHint();
      }
      enter();
    });
  }

  // --- Menus ---

  // The open menu: the path of open items from the bar down, by index.
  let openPath = [];
  let focusBeforeMenu = null;

  // The letters of the menu's Ctrl shortcuts: the browser never sees those.
  const shortcutLetters = new Set();

  function addMenu(view, index, parent, name, caption, shortcut, separator, enabled) {
    const surface = surfaces.get(view);
    if (shortcut.startsWith('Ctrl+')) {
      shortcutLetters.add(shortcut.slice(5));
    }
    const item = { index, parent, name, caption, shortcut, separator, enabled, children: [] };
    surface.menus[index] = item;
    if (separator) {
      item.element = document.createElement('div');
      item.element.className = 'velmo-separator';
      item.element.setAttribute('role', 'separator');
    } else if (parent < 0) {
      item.element = document.createElement('div');
      item.element.className = 'velmo-menu-top';
      const button = document.createElement('button');
      button.type = 'button';
      button.id = 'menu-' + name;
      button.textContent = caption;
      button.setAttribute('role', 'menuitem');
      button.setAttribute('aria-haspopup', 'menu');
      button.setAttribute('aria-expanded', 'false');
      button.tabIndex = -1;
      button.addEventListener('mousedown', (event) => event.preventDefault());
      button.addEventListener('click', () => {
        if (openPath.length > 0 && openPath[0] === index) {
          closeMenus();
        } else {
          openMenuPath(view, [index], false);
        }
      });
      button.addEventListener('mouseenter', () => {
        if (openPath.length > 0 && openPath[0] !== index) {
          openMenuPath(view, [index], false);
        }
      });
      item.row = button;
      item.element.append(button);
    } else {
      item.element = document.createElement('div');
      item.element.className = 'velmo-item';
      const row = document.createElement('div');
      row.className = 'velmo-row';
      row.id = 'menu-' + name;
      row.setAttribute('role', 'menuitem');
      row.tabIndex = -1;
      const label = document.createElement('span');
      label.textContent = caption;
      const keys = document.createElement('span');
      keys.className = 'velmo-shortcut';
      keys.textContent = shortcut;
      if (shortcut) {
        row.setAttribute('aria-keyshortcuts', shortcut.replace('Ctrl', 'Control'));
      }
      row.append(label, keys);
      row.addEventListener('mousedown', (event) => event.preventDefault());
      row.addEventListener('click', () => activate(view, item));
      row.addEventListener('mouseenter', () => {
        const path = pathTo(surface, item);
        openMenuPath(view, item.children.length > 0 ? path : path.slice(0, -1), false);
        row.focus({ preventScroll: true });
      });
      item.row = row;
      item.element.append(row);
    }
    if (parent < 0) {
      document.getElementById('menubar').append(item.element);
    } else {
      const owner = surface.menus[parent];
      if (!owner.popup) {
        owner.popup = document.createElement('div');
        owner.popup.className = 'velmo-popup';
        owner.popup.setAttribute('role', 'menu');
        owner.popup.hidden = true;
        owner.element.append(owner.popup);
        if (owner.parent >= 0) {
          owner.element.classList.add('submenu');
          owner.row.setAttribute('aria-haspopup', 'menu');
        }
      }
      owner.popup.append(item.element);
      owner.children.push(item);
    }
    setMenuEnabled(view, index, enabled);
  }

  function setMenuEnabled(view, index, enabled) {
    const item = surfaces.get(view).menus[index];
    item.enabled = enabled;
    if (!item.separator) {
      item.element.classList.toggle('disabled', !enabled);
      item.row.setAttribute('aria-disabled', enabled ? 'false' : 'true');
    }
  }

  function pathTo(surface, item) {
    const path = [];
    for (let at = item; at; at = at.parent >= 0 ? surface.menus[at.parent] : null) {
      path.unshift(at.index);
    }
    return path;
  }

  // Opens the menus along `path` and closes every other; with
  // `focusFirst` the first item of the last one takes the focus.
  function openMenuPath(view, path, focusFirst) {
    const surface = surfaces.get(view);
    if (openPath.length === 0) {
      focusBeforeMenu = document.activeElement;
    }
    for (const item of surface.menus) {
      if (item && item.popup) {
        const open = path.includes(item.index);
        item.popup.hidden = !open;
        item.element.classList.toggle('open', open);
        item.row.setAttribute('aria-expanded', open ? 'true' : 'false');
      }
    }
    openPath = path;
    if (focusFirst) {
      const last = surface.menus[path[path.length - 1]];
      const first = last.children.find((child) => !child.separator);
      if (first) {
        first.row.focus({ preventScroll: true });
      }
    }
  }

  function openMenu(view, menu) {
    const top = surfaces.get(view).menus.filter((item) => item && item.parent < 0)[menu];
    if (top) {
      openMenuPath(view, [top.index], true);
    }
  }

  function closeMenus() {
    const surface = surfaces.get(mainView);
    if (openPath.length === 0 || !surface) {
      return;
    }
    openMenuPath(mainView, [], false);
    if (focusBeforeMenu && document.contains(focusBeforeMenu) && !focusBeforeMenu.disabled) {
      focusBeforeMenu.focus({ preventScroll: true });
    } else {
      focusGame();
    }
    focusBeforeMenu = null;
  }

  function activate(view, item) {
    if (item.children.length > 0) {
      openMenuPath(view, pathTo(surfaces.get(view), item), true);
      return;
    }
    if (!item.enabled) {
      return;
    }
    closeMenus();
    const run = () => {
      if (item.enabled) {
        call('velmoWebMenuClick', [null, 'number', 'number'], [view, item.index]);
      }
    };
    if (item.name === kWordFileCommand && window.VelmoServices) {
      // The chooser opens now, from the player's own gesture; the game's
      // load runs only once a file is chosen.
      window.VelmoServices.wordFileCommand(run);
    } else {
      run();
    }
  }

  // Keys while a menu is open: arrows move, Enter and Space choose, Escape
  // closes one level, F10 and Alt close all.
  function menuKey(event) {
    const surface = surfaces.get(mainView);
    const current = surface.menus.find((item) => item && item.row === document.activeElement);
    const tops = surface.menus.filter((item) => item && item.parent < 0);
    const topAt = tops.findIndex((item) => item.index === openPath[0]);
    const siblings = current && current.parent >= 0
      ? surface.menus[current.parent].children.filter((item) => !item.separator) : [];
    const step = (delta) => {
      if (siblings.length > 0) {
        const at = siblings.indexOf(current);
        siblings[(at + delta + siblings.length) % siblings.length].row.focus({ preventScroll: true });
      }
    };
    const nextTop = (delta) => openMenuPath(mainView, [tops[(topAt + delta + tops.length) % tops.length].index], true);
    switch (event.key) {
      case 'ArrowDown': step(1); break;
      case 'ArrowUp': step(-1); break;
      case 'ArrowRight':
        if (current && current.children.length > 0) {
          activate(mainView, current);
        } else {
          nextTop(1);
        }
        break;
      case 'ArrowLeft':
        if (openPath.length > 1) {
          const owner = surface.menus[openPath[openPath.length - 1]];
          openMenuPath(mainView, openPath.slice(0, -1), false);
          owner.row.focus({ preventScroll: true });
        } else {
          nextTop(-1);
        }
        break;
      case 'Enter':
      case ' ':
        if (current) {
          activate(mainView, current);
        }
        break;
      case 'Escape':
        if (openPath.length > 1) {
          const owner = surface.menus[openPath[openPath.length - 1]];
          openMenuPath(mainView, openPath.slice(0, -1), false);
          owner.row.focus({ preventScroll: true });
        } else {
          closeMenus();
        }
        break;
      case 'F10':
      case 'Alt':
      case 'Tab':
        closeMenus();
        break;
      default:
        return false;
    }
    return true;
  }

  document.addEventListener('mousedown', (event) => {
    if (openPath.length > 0 && !document.getElementById('menubar').contains(event.target)) {
      closeMenus();
    }
  });

  // --- Keys ---

  function viewOf(target) {
    for (const surface of surfaces.values()) {
      if (surface.dialog && surface.root.contains(target)) {
        return surface.view;
      }
    }
    return mainView;
  }

  document.addEventListener('keydown', (event) => {
    // A key the input method takes (the Enter or Space that commits a
    // conversion, the Escape that cancels one) does nothing else.
    if (ended || !mainView || event.isComposing || event.keyCode === 229) {
      return;
    }
    if (openPath.length > 0) {
      if (menuKey(event)) {
        event.preventDefault();
      }
      return;
    }
    const view = viewOf(event.target);
    if (view !== mainView && event.key === 'Escape') {
      // Escape closes a dialog of the game, as its close button does.
      event.preventDefault();
      call('velmoWebClosed', [null, 'number'], [view]);
      return;
    }
    const shift = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
    // Decided before the game sees the key: a command that waits for the
    // browser (the word file's chooser) returns before it has answered.
    const letter = String.fromCharCode(event.keyCode);
    if ((shift === 2 && shortcutLetters.has(letter)) || /^F([1-3]|10)$/.test(event.key)
        || event.key === 'Alt') {
      // Alt alone opens no browser menu either.
      event.preventDefault();
    }
    const wordFile = surfaces.get(mainView).menus.find((item) => item
      && item.name === kWordFileCommand);
    if (view === mainView && wordFile && shift === 2 && wordFile.shortcut === 'Ctrl+' + letter) {
      // The word file's shortcut opens the chooser from this key, as its
      // menu item does; given to the game, the load would find no file.
      activate(mainView, wordFile);
      return;
    }
    if (call('velmoWebKeyDown', ['number', 'number', 'number', 'number'],
      [view, event.keyCode, shift], false)) {
      event.preventDefault();
    }
  }, true);
  document.addEventListener('keyup', (event) => {
    if (event.key === 'Alt') {
      event.preventDefault();
    }
  }, true);

  // --- Services ---

  function alertMessage(message) {
    window.alert(message);
  }

  function openInNewTab(url) {
    window.open(url, '_blank', 'noopener');
  }

  function showEnded() {
    ended = true;
    root.dataset.velmoState = 'ended';
    for (const surface of surfaces.values()) {
      if (surface.dialog) {
        surface.root.remove();
      }
    }
    document.getElementById('app').hidden = true;
    hideImeHint();
    const page = document.getElementById('ended');
    page.hidden = false;
    document.getElementById('restart').focus();
  }

  function localeText(which, a, b, c) {
    if (which === 0) {
      return new Date(a, b - 1, c).toLocaleDateString(undefined,
        { year: 'numeric', month: '2-digit', day: '2-digit' });
    }
    if (which === 1) {
      return new Date(2000, 0, 1, a, b, c).toLocaleTimeString(undefined,
        { hour: 'numeric', minute: '2-digit', second: '2-digit' });
    }
    const part = new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === 'decimal');
    return part ? part.value : '.';
  }

  window.velmoPage = {
    openSurface, closeSurface, setBackground, setCaption, addElement, updateElements,
    measureCaption, elementOf, testHook, setInputText, focusElement, addMenu, setMenuEnabled, openMenu, alertMessage,
    openInNewTab, showEnded, localeText,
  };

  // --- Start ---

  document.getElementById('restart').addEventListener('click', () => window.location.reload());
  document.getElementById('reload').addEventListener('click', () => window.location.reload());

  // What the player reads instead of a blank page when the game cannot run.
  const kUnsupported = 'このブラウザでは Velmo を動かせません。' +
    '新しい Chrome、Chromium、Edge、Firefox または Safari で開いてください。';
  const kStopped = 'Velmo が止まりました。ページを読み込み直してください。';
  const showStopped = (text) => {
    root.dataset.velmoState = 'failed';
    document.getElementById('stopped-text').textContent = text;
    document.getElementById('stopped').hidden = false;
  };
  // A failure while the game loads (its code not arriving, say) can end in
  // an error nobody catches: the player is told, unless the game starts.
  const failedLoading = () => {
    if (root.dataset.velmoState === 'loading') {
      showStopped(kStopped);
      root.dataset.velmoState = 'loading';
    }
  };
  window.addEventListener('error', failedLoading);
  window.addEventListener('unhandledrejection', failedLoading);
  // The game needs WebAssembly, and canvases that draw image bitmaps
  // off the page.
  const canRun = typeof WebAssembly === 'object' && typeof OffscreenCanvas === 'function' &&
    typeof OffscreenCanvas.prototype.transferToImageBitmap === 'function';
  if (!canRun) {
    showStopped(kUnsupported);
    return;
  }
  // The menu bar's height, the window's size: the surface follows both.
  new ResizeObserver(fitStage).observe(document.getElementById('stage-frame'));
  watchPixelRatio();

  window.Module = {
    locateFile: (path) => path,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onRuntimeInitialized: () => {
      // main() has built the game and shown the title screen.
      setTimeout(() => {
        if (!ended && root.dataset.velmoState === 'loading') {
          document.getElementById('stopped').hidden = true;
          root.dataset.velmoState = 'running';
          focusGame();
        }
      });
    },
    onAbort: (what) => {
      showStopped(kStopped);
      console.error('Velmo stopped:', what);
    },
  };
  const script = document.createElement('script');
  script.src = 'velmo.js';
  script.onerror = () => showStopped(kStopped);
  document.body.append(script);

  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('offline copy:', error));
  }
})();
