// The page's half of the form library, run before the program: the table of the controls'
// elements, the page events handed to the program (SignCalcEvent), the form's font, the regional
// decimal separator, the fit to a narrow screen and the offline cache.

var SC = {
  els: [],       // element by the number the program knows it by
  busy: false,   // a message box is open: the program waits in ShowMessage and takes no events
  later: [],     // calls into the program that came while it waited, run once the box is closed
  sep: 0,        // the decimal separator's UTF-16 code; 0 until it is read
  frames: [],    // the forms' outer boxes (caption and panel), which a narrow screen zooms
  started: false, // the program has its form and has heard what the user did before (replay)
  heard: {},     // the kind and ownness of each type of page event the program hears, by type

  str: function (p, n) {
    var s = "";
    for (var i = p >> 1, end = i + n; i < end; i += 4096)
      s += String.fromCharCode.apply(null, HEAPU16.subarray(i, Math.min(end, i + 4096)));
    return s;
  },

  make: function (tag, cls) {
    var el = document.createElement(tag);
    if (cls) el.className = cls;
    return el;
  },

  add: function (el, parent) {
    el._h = SC.els.length;
    SC.els.push(el);
    if (parent >= 0 && el.parentNode !== SC.els[parent]) SC.els[parent].append(el);
    return el._h;
  },

  // The classes of each kind's element, as create makes it and the build writes it.
  kinds: {form: "panel", edit: "control edit", memo: "control memo", button: "control button",
          checkbox: "control check", radio: "control radio", groupbox: "control group",
          radiogroup: "control group items", label: "control label"},

  // The element the build wrote for a control of `kind` named `name` under `parent`, not yet
  // taken: by its name, or, for a control without one, the first such element under the parent.
  written: function (parent, kind, name) {
    var cls = SC.kinds[kind], box = parent >= 0 ? SC.els[parent] : document.body;
    var fits = function (el) {
      return el && el._h === undefined && el.className.replace(/ disabled$/, "") === cls &&
             (parent < 0 || el.parentNode === box);
    };
    if (name) {
      var el = document.getElementById(name);
      return fits(el) ? el : null;
    }
    for (var c of box.children) if (!c.id && fits(c)) return c;
    return null;
  },

  create: function (parent, kind, name) {
    var el = SC.written(parent, kind, name);
    if (el) {
      if (kind === "form") {
        el._frame = el.parentNode;
        el._caption = el._frame.querySelector(":scope > .caption");
        SC.frames.push(el._frame);
      } else if (kind === "checkbox") {
        el._input = el.querySelector("input");
        el._text = el.querySelector("span");
      } else if (kind === "radiogroup") {
        for (var item of el.querySelectorAll(":scope > label")) item._spare = true;
      }
      return SC.add(el, parent);
    }
    return SC.fresh(parent, kind);
  },

  // Moves a child into its place, before `before` (at the end when -1), unless it is there.
  place: function (parent, child, before) {
    var p = SC.els[parent], el = SC.els[child], ref = before < 0 ? null : SC.els[before];
    if (el.parentNode !== p || el.nextSibling !== ref) p.insertBefore(el, ref);
  },

  // A radio group's items: those the build wrote are kept as long as the program's are the same.
  clearItems: function (h) {
    for (var item of SC.els[h].querySelectorAll(":scope > label"))
      if (!item._spare) item.remove();
  },

  addItem: function (h, caption) {
    var box = SC.els[h], spares = Array.from(box.querySelectorAll(":scope > label"))
                                     .filter(function (item) { return item._spare; });
    if (spares.length && spares[0].textContent === caption) {
      spares[0]._spare = false;
      return;
    }
    spares.forEach(function (item) { item.remove(); });
    var item = SC.make("label", "item"), radio = SC.make("input");
    radio.type = "radio";
    radio.name = SC.group(box);
    radio.value = box.querySelectorAll(":scope > label").length;
    item.append(radio, caption);
    box.append(item);
  },

  // The inner element a control's state lives in (a check box's input), or the element itself.
  inner: function (el) {
    return el._input || el;
  },

  fresh: function (parent, kind) {
    var el;
    switch (kind) {
      case "form": {
        var frame = SC.make("div", "form");
        var caption = SC.make("div", "caption");
        el = SC.make("div", "panel");
        frame.append(caption, el);
        frame.hidden = true;
        el._caption = caption;
        el._frame = frame;
        document.body.append(frame);
        SC.frames.push(frame);
        break;
      }
      case "edit":
        el = SC.make("input", "control edit");
        el.type = "text";
        el.autocomplete = "off";
        el.spellcheck = false;
        break;
      case "memo":
        el = SC.make("textarea", "control memo");
        el.spellcheck = false;
        break;
      case "button":
        el = SC.make("button", "control button");
        el.type = "button";
        break;
      case "checkbox":
        el = SC.make("label", "control check");
        el._input = SC.make("input");
        el._input.type = "checkbox";
        el._text = SC.make("span");
        el.append(el._input, el._text);
        break;
      case "radio":
        el = SC.make("input", "control radio");
        el.type = "radio";
        var box = SC.els[parent];
        el.name = SC.group(box);
        if (box.tagName === "FIELDSET") box.setAttribute("role", "radiogroup");
        break;
      case "groupbox":
      case "radiogroup":
        el = SC.make("fieldset", kind === "radiogroup" ? "control group items" : "control group");
        if (kind === "radiogroup") el.setAttribute("role", "radiogroup");
        break;
      default:
        el = SC.make("span", "control label");
    }
    return SC.add(el, parent);
  },

  // The name the radio buttons of a container share.
  group: function (box) {
    return box.id || "group" + box._h;
  },

  setName: function (h, name) {
    var el = SC.els[h];
    if (name) el.id = name;
    else el.removeAttribute("id");
    // A control no label of the form names (a text box) takes its name from the page's hidden
    // element "<name>Name", when the page has one, for assistive technology.
    var named = name && document.getElementById(name + "Name");
    if (named && !el.hasAttribute("aria-labelledby")) el.setAttribute("aria-labelledby", named.id);
    if (el._caption) el._caption.id = name + "Caption";
    if (el.tagName === "FIELDSET")
      for (var r of el.querySelectorAll("input[type=radio]")) r.name = name;
    for (var x of SC.els) if (x && (x === el || x._for === el)) SC.link(x);
  },

  // `label` names `control` for assistive technology: a text field through <label for>, which
  // also focuses the field when the label is clicked; anything else through aria-labelledby,
  // so that clicking the label does not act on the control.
  labelFor: function (l, c, field) {
    var el = SC.els[l];
    if (field && el.tagName !== "LABEL") {
      var label = SC.make("label", el.className);
      label._h = el._h;
      label.style.cssText = el.style.cssText;
      label.append.apply(label, Array.from(el.childNodes));
      if (el.id) label.id = el.id;
      el.replaceWith(label);
      SC.els[l] = el = label;
    }
    el._for = SC.els[c];
    SC.link(el);
  },

  link: function (el) {
    var target = el._for;
    if (!target) return;
    if (el.tagName === "LABEL") {
      el.htmlFor = target.id;
    } else {
      if (!el.id) el.id = "label" + el._h;
      target.setAttribute("aria-labelledby", el.id);
    }
  },

  // A label that takes presses: a link to assistive technology and a stop of Tab, which the
  // program placed after the other controls, opened with Enter (below).
  setLink: function (h) {
    var el = SC.els[h];
    el.setAttribute("role", "link");
    el.tabIndex = 0;
  },

  // The link label `node` is in, or null.
  linkOf: function (node) {
    var el = node && node.closest ? node.closest(".label[role=link]") : null;
    return el && el._h !== undefined ? el : null;
  },

  setText: function (h, text) {
    var el = SC.els[h];
    if (el._caption) {
      el._caption.textContent = text;
      document.title = text;
    } else if (el._text) {
      el._text.textContent = text;
    } else if (el.tagName === "INPUT" || el.tagName === "TEXTAREA") {
      el.value = text;
    } else if (el.tagName === "FIELDSET") {
      var legend = el.querySelector(":scope > legend");
      if (!text) {
        if (legend) legend.remove();
        return;
      }
      if (!legend) el.prepend((legend = SC.make("legend")));
      legend.textContent = text;
    } else {
      el.textContent = text;
    }
  },

  text: function (h) {
    var el = SC.els[h];
    if (el._caption) return el._caption.textContent;
    if (el._text) return el._text.textContent;
    if (el.tagName === "INPUT" || el.tagName === "TEXTAREA") return el.value;
    if (el.tagName === "FIELDSET") {
      var legend = el.querySelector(":scope > legend");
      return legend ? legend.textContent : "";
    }
    return el.textContent;
  },

  setBounds: function (h, left, top, width, height) {
    var el = SC.els[h], s = el.style;
    if (el._frame) {
      // A form: its panel is the client area; the page places the form.
      s.width = width + "px";
      s.height = height + "px";
      el._frame._width = width;
      SC.fit();
      return;
    }
    s.left = left + "px";
    s.top = top + "px";
    s.height = height + "px";
    // A label grows to its caption rather than cutting it.
    if (el.classList.contains("label")) s.minWidth = width + "px";
    else s.width = width + "px";
    SC.reachLater(el.parentElement);
    SC.reachLater(el);
  },

  // Once the bounds of a container's controls are set: each radio button and check box takes a
  // press anywhere in its box and in the gaps round it up to the next control or the container's
  // edge, halfway where the next is such a box too; a gap wider than the box is high is open
  // space, left as it is. Read from the bounds the program set, so that it forces no layout.
  reachLater: function (box) {
    if (!box || box._h === undefined || box._reach) return;
    box._reach = true;
    Promise.resolve().then(function () {
      box._reach = false;
      var px = function (el, p) { return parseFloat(el.style[p]) || 0; };
      var all = Array.from(box.children).filter(function (el) {
        return el._h !== undefined && el.classList.contains("control");
      }).map(function (el) {
        var l = px(el, "left"), t = px(el, "top");
        return { el: el, l: l, t: t, r: l + (px(el, "width") || px(el, "minWidth")),
                 b: t + px(el, "height"),
                 target: el.classList.contains("radio") || el.classList.contains("check") };
      });
      var width = px(box, "width"), height = px(box, "height");
      for (var a of all) {
        if (!a.target) continue;
        // Each side: the gap to the container's edge, or to the nearest control across from it.
        var sides = { left: [a.l, false], right: [width - a.r, false],
                      top: [a.t, false], bottom: [height - a.b, false] };
        for (var b of all) {
          if (b === a) continue;
          var rows = b.t < a.b && b.b > a.t, columns = b.l < a.r && b.r > a.l;
          var gaps = { left: rows && b.r <= a.l && a.l - b.r, right: rows && b.l >= a.r && b.l - a.r,
                       top: columns && b.b <= a.t && a.t - b.b,
                       bottom: columns && b.t >= a.b && b.t - a.b };
          for (var side in gaps)
            if (gaps[side] !== false && gaps[side] <= sides[side][0])
              sides[side] = [gaps[side], b.target];
        }
        for (var side in sides) {
          var gap = Math.max(0, sides[side][0]);
          if (sides[side][1]) gap /= 2;
          a.el.style.setProperty("--reach-" + side, (gap <= a.b - a.t ? gap : 0) + "px");
        }
      }
    });
  },

  setEnabled: function (h, on) {
    var el = SC.els[h], t = SC.inner(el);
    if ("disabled" in t) t.disabled = !on;
    el.classList.toggle("disabled", !on);
  },

  setFont: function (h, color, style) {
    var s = SC.els[h].style;
    s.color = color < 0 ? "" : "#" + ("00000" + (((color & 0xff) << 16) | (color & 0xff00) | ((color >> 16) & 0xff)).toString(16)).slice(-6);
    s.fontWeight = style & SC_STYLE.fsBold ? "bold" : "";
    s.fontStyle = style & SC_STYLE.fsItalic ? "italic" : "";
    s.textDecorationLine = [style & SC_STYLE.fsUnderline ? "underline" : "",
                            style & SC_STYLE.fsStrikeOut ? "line-through" : ""].join(" ").trim();
  },

  // The face the site declares for a family: "<family> web", the device's own copy or the site's,
  // with the line metrics the layout was made in (page.css).
  face: function (family) {
    if (document.fonts)
      for (var f of document.fonts)
        if (f.family.replace(/"/g, "") === family + " web") return f;
    return null;
  },

  // The site's face's ascent and descent as Windows takes them from the font file, in per cent of
  // its size (page.css), or null on a page without them.
  faceMetrics: function () {
    var style = getComputedStyle(document.documentElement);
    var ascent = parseFloat(style.getPropertyValue("--web-font-ascent"));
    var descent = parseFloat(style.getPropertyValue("--web-font-descent"));
    return ascent > 0 && descent > 0 ? { ascent: ascent, descent: descent } : null;
  },

  // Gives the form its font and returns the height of a line of "0" in it as the desktop measures
  // it (the font's ascent and descent, each rounded), in CSS pixels.
  formFont: function (h, family, px) {
    var panel = SC.els[h];
    var font = px + 'px "' + family + ' web", "' + family + '", sans-serif';
    panel.style.font = font;
    // Every line as high as the layout's "0" at the form's scale, whatever line the engine takes
    // from the font: WebKit ignores the face's overrides.
    panel.style.lineHeight = "calc(13px * var(--scale))";
    // In the site's face the height comes from the font file's metrics, whichever copy the
    // browser takes: it is known before the font has loaded. Should the face fail, the browser
    // falls back to another font, and the form is laid out again in that.
    var face = SC.face(family), metrics = face && face.status !== "error" && SC.faceMetrics();
    panel._measured = !metrics;
    if (!panel._measured) {
      // The failure is heard from the font set, not from the face: Firefox may put a new face in
      // the set for the one that fails, and the one kept here then never settles; and when it has
      // put the new face there before this, it reports the failure only as the end of the set's
      // loading. Either way the face the set now has for the family tells.
      var fonts = document.fonts, types = ["loadingerror", "loadingdone"];
      var hear = function (on) {
        types.forEach(function (t) {
          fonts[on ? "addEventListener" : "removeEventListener"](t, panel._fontFailed);
        });
      };
      if (panel._fontFailed) hear(false);
      panel._fontFailed = function () {
        var now = SC.face(family);
        if (!now || now.status !== "error") return;
        hear(false);
        panel._fontFailed = null;
        SC.whenFree(function () {
          if (SC.els[h]) _SignCalcFontChanged(h);
        });
      };
      hear(true);
      return Math.round(px * metrics.ascent / 100) + Math.round(px * metrics.descent / 100);
    }
    var ctx = document.createElement("canvas").getContext("2d");
    ctx.font = font;
    var m = ctx.measureText("0");
    if (m.fontBoundingBoxAscent !== undefined)
      return Math.round(m.fontBoundingBoxAscent) + Math.round(m.fontBoundingBoxDescent);
    var probe = SC.make("span");
    probe.textContent = "0";
    panel.append(probe);
    var height = probe.getBoundingClientRect().height;
    probe.remove();
    return Math.round(height);
  },

  // Runs a call into the program now, or once the message box it waits on is closed: its stack
  // is set aside then, and must not be entered twice.
  whenFree: function (call) {
    if (SC.busy) SC.later.push(call);
    else call();
  },

  // 1 when the panel's font is the face the layout was made in, or the captions fit in it; else
  // how much wider the layout must be for every caption to fit: a fallback font wider than
  // Tahoma. A label's caption may run to its container's edge, others stay in their control.
  captionsScale: function (h) {
    var panel = SC.els[h], worst = 1;
    if (!panel._measured) return 1;
    for (var el of panel.querySelectorAll(".label, .check, .item, .button")) {
      var rects = [], walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
      for (var node; (node = walker.nextNode()); ) {
        var range = document.createRange();
        range.selectNodeContents(node);
        rects.push.apply(rects, range.getClientRects());
      }
      if (!rects.length) continue;
      var left = Math.min.apply(null, rects.map(function (r) { return r.left; }));
      var right = Math.max.apply(null, rects.map(function (r) { return r.right; }));
      var box = el.getBoundingClientRect(), room;
      if (el.classList.contains("label")) {
        var parent = el.parentElement, p = parent.getBoundingClientRect();
        room = p.right - (parent === panel ? 0 : 2) - left;
      } else if (el.classList.contains("button")) {
        room = box.width - 6;
        left = 0;
        right = right - Math.min.apply(null, rects.map(function (r) { return r.left; }));
      } else {
        room = box.right - 1 - left;
      }
      if (room > 0) worst = Math.max(worst, (right - left + 1) / room);
    }
    return worst;
  },

  show: function (h, centred) {
    var el = SC.els[h];
    // A short editable field that starts with a whole number is a number's field: a phone brings
    // up its digits keyboard for it. It stays a text field, so that a hardware keyboard types
    // into it whatever the program's guard reads.
    for (var edit of el.querySelectorAll("input.edit"))
      if (!edit.readOnly && edit.maxLength > 0 && /^\d+$/.test(edit.value))
        edit.inputMode = "numeric";
    SC.fit(); // before the form shows: should the window's width need a layout, it is a small one
    el._frame.hidden = false;
    el._frame.classList.toggle("centred", !!centred);
    for (var item of el.querySelectorAll("label.item"))
      if (item._spare) item.remove(); // an item the program does not have
    // Once the program has returned from showing the form, it hears what the user did before.
    setTimeout(SC.replay);
    el.setAttribute("data-ready", "");
    (window.requestIdleCallback || setTimeout)(function () {
      SC.separator();
    });
  },

  close: function (h) {
    SC.els[h]._frame.hidden = true;
  },

  // Each form zoomed to the screen, as early.js's SC_FIT says. At the start the window's width
  // stands for the page's, as it needs no layout, so building the form forces none; after a resize
  // the page's own width, without a scroll bar.
  fit: function (e) {
    var page = e ? document.documentElement.clientWidth : innerWidth, zoom = "";
    for (var frame of SC.frames) {
      frame.style.zoom = SC_FIT.zoom(frame._width || 0, page);
      zoom = zoom || frame.style.zoom;
    }
    // On a phone the message box grows as the form does.
    var box = document.getElementById("MessageBox");
    if (box) box.style.zoom = SC_FIT.phone(page) ? zoom : "";
  },

  // The message box, one <dialog> for the page, built before the program starts; open only while
  // the program waits in ShowMessage. OK, Enter anywhere in it and Esc (the dialog's own cancel)
  // close it, and `done` then lets the program go on.
  messageBox: function () {
    var box = SC.make("dialog", "message"), head = SC.make("div", "caption"),
        body = SC.make("p"), buttons = SC.make("div", "buttons"), ok = SC.make("button");
    box.id = "MessageBox";
    box.setAttribute("role", "alertdialog");
    box.setAttribute("aria-labelledby", "MessageBoxTitle");
    box.setAttribute("aria-describedby", "MessageBoxText");
    head.id = "MessageBoxTitle";
    body.id = "MessageBoxText";
    ok.id = "MessageBoxOK";
    ok.type = "button";
    ok.textContent = "OK";
    buttons.append(ok);
    box.append(head, body, buttons);
    ok.addEventListener("click", function () { box.close(); });
    box.addEventListener("keydown", function (e) {
      if (e.key === "Enter") {
        e.preventDefault();
        box.close();
      }
    });
    box.addEventListener("close", function () {
      var done = SC.done;
      SC.done = null;
      SC.busy = false;
      if (done) done();
      while (SC.later.length && !SC.busy) SC.later.shift()();
    });
    document.body.append(box);
  },

  message: function (title, text, done) {
    var box = document.getElementById("MessageBox");
    document.getElementById("MessageBoxTitle").textContent = title;
    document.getElementById("MessageBoxText").textContent = text;
    SC.busy = true;
    SC.done = done;
    box.showModal();
    document.getElementById("MessageBoxOK").focus();
  },

  // The separator of the browser's preferred language. Reading it first costs the time the
  // browser takes to load that language's data, so it is read once the form is up and the
  // browser idle (or sooner, when the program asks for it), and again when the language changes.
  separator: function () {
    if (!SC.sep) {
      try {
        var lang = (navigator.languages && navigator.languages[0]) || navigator.language;
        var part = new Intl.NumberFormat(lang).formatToParts(1.5).find(function (p) {
          return p.type === "decimal";
        });
        SC.sep = part && part.value.length === 1 ? part.value.charCodeAt(0) : 46;
      } catch (e) {
        SC.sep = 46;
      }
    }
    return SC.sep;
  },

  // Sets the inputs of a control as a kept event left them (early.js).
  restore: function (state) {
    for (var s of state) {
      var i = s[0];
      if (i.value !== s[1]) i.value = s[1];
      i.checked = s[2];
      if (i === document.activeElement && s[3] !== null && i.type !== "checkbox" &&
          i.type !== "radio")
        i.setSelectionRange(s[3], s[4]);
    }
  },

  // What the user did on the page's form before the program had taken it, kept by early.js:
  // the program hears each in turn, its control as the event left it.
  replay: function () {
    if (SC.started) return;
    SC.started = true;
    var kept = typeof SC_KEPT === "object" ? SC_KEPT.stop() : [];
    kept.forEach(function (k) {
      SC.whenFree(function () {
        SC.restore(k.state);
        SC.send(k.e, SC.heard[k.type][0], SC.heard[k.type][1]);
      });
    });
  },

  // Hands a page event to the control whose element it hit (or that element's nearest control
  // ancestor); true when the program has handled it.
  send: function (e, kind, own) {
    if (SC.busy || !SC.started) return false;
    var n = e.target;
    if (!own) while (n && n._h === undefined) n = n.parentNode;
    if (!n || n._h === undefined) return false;
    var x = 0, y = 0;
    if (e.clientX !== undefined) {
      var r = n.getBoundingClientRect();
      x = e.clientX - r.left;
      y = e.clientY - r.top;
    }
    var shift = (e.shiftKey ? SC_SHIFT.ssShift : 0) | (e.altKey ? SC_SHIFT.ssAlt : 0) |
                (e.ctrlKey ? SC_SHIFT.ssCtrl : 0);
    return !!_SignCalcEvent(n._h, kind, e.button | 0, shift, x, y);
  },
};

// The page's events, as the program's TPageEvent kinds (page-constants.js).
(function () {
  var on = function (type, kind, own) {
    SC.heard[type] = [kind, !!own];
    document.addEventListener(type, function (e) {
      // A press or a context menu the program took (a link's): no text selection, no
      // middle-button scrolling, no context menu after a right press or a long touch.
      if (SC.send(e, kind, own) && (kind === SC_EVENT.MouseDown || kind === SC_EVENT.ContextMenu))
        e.preventDefault();
    }, true);
  };
  on("input", SC_EVENT.Input);
  on("change", SC_EVENT.Change);
  on("click", SC_EVENT.Click);
  on("mouseenter", SC_EVENT.MouseEnter, true);
  on("mouseleave", SC_EVENT.MouseLeave, true);
  on("mousedown", SC_EVENT.MouseDown, true);
  on("contextmenu", SC_EVENT.ContextMenu, true);

  // A link label is pressed with Enter from the keyboard, and by a click no press of the mouse
  // began (a screen reader's activation, which may or may not send the press first): the program
  // hears either as the mouse's press, once.
  var pressed = null;
  document.addEventListener("mousedown", function (e) { pressed = e.target; }, true);
  document.addEventListener("mouseup", function () {
    setTimeout(function () { pressed = null; }); // after the click this release ends
  }, true);
  addEventListener("focus", function () { pressed = null; }); // back from the page a press opened
  document.addEventListener("click", function (e) {
    var link = SC.linkOf(e.target), byPress = link && pressed && link.contains(pressed);
    pressed = null;
    if (link && !byPress && SC.send(e, SC_EVENT.MouseDown, true)) e.preventDefault();
  }, true);
  document.addEventListener("keydown", function (e) {
    if (e.key === "Enter" && !e.repeat && SC.linkOf(e.target) &&
        SC.send(e, SC_EVENT.MouseDown, true))
      e.preventDefault();
  });

  // The arrow keys walk a radio group round, from its last button to its first and back, as the
  // window does: WebKit would stop at the ends. Inside the group the engine walks on its own.
  document.addEventListener("keydown", function (e) {
    var radio = e.target, step = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 }[e.key];
    if (!step || e.altKey || e.ctrlKey || e.metaKey || e.shiftKey || SC.busy ||
        !(radio instanceof HTMLInputElement) || radio.type !== "radio" || !radio.name)
      return;
    var group = Array.from(document.getElementsByName(radio.name)).filter(function (r) {
      return r.type === "radio" && !r.disabled && r.form === radio.form;
    });
    var from = group.indexOf(radio), at = from + step;
    if (from < 0 || group.length < 2 || (at >= 0 && at < group.length)) return;
    e.preventDefault();
    var next = group[(at + group.length) % group.length];
    next.focus();
    next.click(); // checks it and tells the program, as the engine's own step does
  });

  SC.messageBox();
  addEventListener("languagechange", function () {
    SC.sep = 0;
    SC.separator();
  });
  addEventListener("resize", SC.fit);

  // The program lays the form out in its font. Where the browser tells the line metrics of the
  // site's faces, the faces load while the module compiles; else the program waits for them (or
  // for their failure), so that it measures the font the page shows.
  var faces = document.fonts ? Array.from(document.fonts) : [];
  var known = faces.every(function (f) {
    return /%$/.test(f.ascentOverride) && /%$/.test(f.descentOverride);
  });
  if (known)
    faces.forEach(function (f) {
      f.load().catch(function () {});
    });
  else
    Module["preRun"] = [function () {
      addRunDependency("fonts");
      Promise.all(faces.map(function (f) {
        return f.load().catch(function () {});
      })).then(function () {
        removeRunDependency("fonts");
      });
    }];

  // Works offline and installs to a home screen once the service worker has cached the site. A
  // worker already there is asked to look for a newer site at once, so that the next visit shows
  // it, rather than when the browser gets round to it.
  // The policy takes script addresses as Trusted Types only, and this one makes the one the page
  // needs, its worker's, whatever it is asked for.
  if ("serviceWorker" in navigator)
    addEventListener("load", function () {
      var worker = self.trustedTypes ? trustedTypes.createPolicy("signcalc", {
        createScriptURL: function () { return "sw.js"; }
      }).createScriptURL("") : "sw.js";
      navigator.serviceWorker.register(worker).then(function (registration) {
        if (registration.active) return registration.update();
      }).catch(function () {});
    });
})();
