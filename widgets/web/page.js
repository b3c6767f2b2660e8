// The page's half of the form library, run before the program: the table of the controls'
// elements, which it makes and changes as the program describes them (Element.cpp), the page
// events handed to the program (SignCalcEvent), the measure of the form's font, the regional
// decimal separator, the fit to a narrow screen and the offline cache.

var SC = {
  els: [],       // element by the number the program knows it by
  busy: false,   // a message box is open: the program waits in ShowMessage and takes no events
  later: [],     // calls into the program that came while it waited, run once the box is closed
  sep: 0,        // the decimal separator's UTF-16 code; 0 until it is read
  frames: [],    // the forms' outer boxes (caption and panel)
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

  // The element the program describes (Element.cpp), a part at a time: begin opens an element
  // inside the one open (the first is the description's root), text adds a text to it, attribute
  // and style give it one (null, or "" for a style, for none), end closes it; `control` marks the
  // control's own element, where its child controls go.
  desc: null,
  open: [],
  begin: function (tag) {
    var node = {tag: tag, attributes: [], style: [], children: [], control: false};
    if (SC.open.length) SC.open[SC.open.length - 1].children.push(node);
    else SC.desc = node;
    SC.open.push(node);
  },
  text: function (text) { SC.open[SC.open.length - 1].children.push(text); },
  attribute: function (name, value) { SC.open[SC.open.length - 1].attributes.push([name, value]); },
  style: function (name, value) { SC.open[SC.open.length - 1].style.push([name, value]); },
  end: function (control) { SC.open.pop().control = !!control; },

  // The element described under `parent` (the page's body for a form): the page's own, written
  // by the build, where it has one that is exactly what is described and not yet taken, else a new
  // one; the number the program knows its control's element by.
  create: function (parent) {
    var d = SC.desc, box = parent >= 0 ? SC.els[parent] : document.body;
    var root = SC.written(box, d), fresh = !root;
    if (fresh) root = document.createElement(d.tag);
    else SC.mark(root, d);
    root._made = true;
    var el = SC.apply(root, d, 0); // a written element keeps what the user did on it
    el._root = root;
    el._h = SC.els.length;
    SC.els.push(el);
    if (parent < 0) {
      SC.frames.push(root);
      root.hidden = fresh; // until the program shows it
    }
    if (root.parentNode !== box) box.append(root);
    SC.placed(el);
    return el._h;
  },

  // The element `h` made as described now. `live` (1: texts, 2: checks) says that the program
  // set what the user changes too: the inputs' values or checks then follow their attributes.
  update: function (h, live) {
    var el = SC.els[h], root = el._root, d = SC.desc;
    if (root.localName !== d.tag) { // a label that now is for a field, or no longer is
      var other = document.createElement(d.tag);
      other.append.apply(other, Array.from(root.childNodes));
      root.replaceWith(other);
      other._h = h;
      other._made = true;
      other._root = other;
      SC.els[h] = el = root = other;
    }
    SC.apply(root, d, live);
    SC.placed(el);
  },

  remove: function (h) {
    SC.els[h]._root.remove();
    SC.els[h] = null;
  },

  // Of `box`'s children, the one the build wrote as `d`: by the id of its control's element, or
  // for a control without one, the first that is the same.
  written: function (box, d) {
    var depth = 0, node = d;
    while (!node.control) {
      node = node.children.find(function (c) { return typeof c !== "string" && SC.holds(c); });
      ++depth;
    }
    var id = node.attributes.find(function (a) { return a[0] === "id"; }), candidates;
    if (id && id[1] !== null) {
      var el = document.getElementById(id[1]);
      for (var i = 0; el && i < depth; ++i) el = el.parentNode;
      candidates = el ? [el] : [];
    } else {
      candidates = box.children;
    }
    for (var c of candidates)
      if (c.parentNode === box && !c._made && SC.same(c, d)) return c;
    return null;
  },

  // Whether `d` is or holds its control's element.
  holds: function (d) {
    return d.control || d.children.some(function (c) { return typeof c !== "string" && SC.holds(c); });
  },

  // Whether `node` is what `d` describes, its attributes and its own parts (a control's element
  // may hold its controls' besides).
  same: function (node, d) {
    if (typeof d === "string") return node.nodeType === 3 && node.nodeValue === d;
    if (node.nodeType !== 1 || node.localName !== d.tag) return false;
    for (var a of d.attributes)
      if (a[1] === null ? node.hasAttribute(a[0]) : node.getAttribute(a[0]) !== a[1]) return false;
    var kids = node.childNodes;
    if (d.control ? kids.length < d.children.length : kids.length !== d.children.length)
      return false;
    return d.children.every(function (c, i) { return SC.same(kids[i], c); });
  },

  // Marks the own parts of a written element that is `d`, which a control's element holds before
  // the elements of its controls.
  mark: function (node, d) {
    d.children.forEach(function (c, i) {
      var part = node.childNodes[i];
      part._part = true;
      if (typeof c !== "string") SC.mark(part, c);
    });
  },

  // Makes `node` what `d` describes; returns its control's element. A control's element keeps the
  // elements of its controls after its own parts.
  apply: function (node, d, live) {
    for (var a of d.attributes) {
      var value = a[1];
      // A control no label of the form names (a text box) takes its name from the page's hidden
      // element "<id>Name", when the page has one, for assistive technology.
      if (a[0] === "aria-labelledby" && value === null && node.id &&
          document.getElementById(node.id + "Name"))
        value = node.id + "Name";
      if (value === null) node.removeAttribute(a[0]);
      else if (node.getAttribute(a[0]) !== value) node.setAttribute(a[0], value);
    }
    for (var s of d.style) node.style.setProperty(s[0], s[1]);
    var parts = Array.from(node.childNodes).filter(function (n) {
      return !d.control || n._part;
    });
    var control = d.control ? node : null, last = null;
    d.children.forEach(function (c, i) {
      var part = parts[i], text = typeof c === "string";
      if (!part || (text ? part.nodeType !== 3 : part.localName !== c.tag)) {
        var made = text ? document.createTextNode(c) : document.createElement(c.tag);
        made._part = true;
        if (part) part.replaceWith(made);
        else node.insertBefore(made, last ? last.nextSibling : node.firstChild);
        part = made;
      }
      if (text) {
        if (part.nodeValue !== c) part.nodeValue = c;
      } else {
        control = SC.apply(part, c, live) || control;
      }
      last = part;
    });
    for (var extra of parts.slice(d.children.length)) extra.remove();
    if (node.localName === "textarea" && live & 1) node.value = node.defaultValue;
    if (node.localName === "input") {
      if (node.type === "checkbox" || node.type === "radio") {
        if (live & 2) node.checked = node.defaultChecked;
      } else if (live & 1) {
        node.value = node.defaultValue;
      }
    }
    return control;
  },

  // What follows a control's element being placed: a form fits the screen; the press areas round
  // the radio buttons and check boxes of its container are worked out again.
  placed: function (el) {
    if (el._root !== el) {
      SC.fitBox();
    } else {
      SC.reachLater(el.parentElement);
      SC.reachLater(el);
    }
  },

  // Moves a child into its place, before `before` (at the end when -1), unless it is there.
  place: function (parent, child, before) {
    var p = SC.els[parent], el = SC.els[child], ref = before < 0 ? null : SC.els[before];
    if (el.parentNode !== p || el.nextSibling !== ref) p.insertBefore(el, ref);
  },

  // One of the lengths of an element's place and size (Element.cpp), in CSS pixels at a fit of 1.
  length: function (el, property) {
    return parseFloat(el.style.getPropertyValue(property)) || 0;
  },

  // The radio input of element `h`: a radio button's own (item -1), or a radio group's item.
  radioInput: function (h, item) {
    var el = SC.els[h];
    if (item < 0) return el.matches("input") ? el : el.querySelector("input[type=radio]");
    return el.querySelector(':scope > label > input[type=radio][value="' + item + '"]');
  },

  // The link label `node` is in, or null.
  linkOf: function (node) {
    var el = node && node.closest ? node.closest(".label[role=link]") : null;
    return el && el._h !== undefined ? el : null;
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
      var px = SC.length;
      var all = Array.from(box.children).filter(function (el) {
        return el._h !== undefined && el.classList.contains("control");
      }).map(function (el) {
        var l = px(el, "--left"), t = px(el, "--top");
        return { el: el, l: l, t: t, r: l + px(el, "--width"), b: t + px(el, "--height"),
                 target: el.classList.contains("radio") || el.classList.contains("check") };
      });
      var size = box._root || box; // a panel has the size its form's outer box is given
      var width = px(size, "--width"), height = px(size, "--height");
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
          a.el.style.setProperty("--reach-" + side, gap <= a.b - a.t ? gap : 0);
        }
      }
    });
  },

  // The face the site declares for a family (page.css, as Element.cpp names it): the device's own
  // copy or the site's, with the line metrics the layout was made in.
  face: function (name) {
    if (document.fonts)
      for (var f of document.fonts)
        if (f.family.replace(/"/g, "") === name) return f;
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

  // The ascent and descent of a line of "0" in the form's font (its face `face`, `px` pixels
  // high), in CSS pixels, of which the program makes the line as the desktop does (LineHeight).
  lineMetrics: function (h, face, px) {
    var panel = SC.els[h];
    // In the site's face the height comes from the font file's metrics, whichever copy the
    // browser takes: it is known before the font has loaded. Should the face fail, the browser
    // falls back to another font, and the form is laid out again in that.
    var site = SC.face(face), metrics = site && site.status !== "error" && SC.faceMetrics();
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
        var now = SC.face(face);
        if (!now || now.status !== "error") return;
        hear(false);
        panel._fontFailed = null;
        SC.whenFree(function () {
          if (SC.els[h]) _SignCalcFontChanged(h);
        });
      };
      hear(true);
      return [px * metrics.ascent / 100, px * metrics.descent / 100];
    }
    // The font at its own size: the panel shows it at its fit to the screen.
    var ctx = document.createElement("canvas").getContext("2d");
    ctx.font = px + "px " + getComputedStyle(panel).fontFamily;
    var m = ctx.measureText("0");
    if (m.fontBoundingBoxAscent !== undefined)
      return [m.fontBoundingBoxAscent, m.fontBoundingBoxDescent];
    var probe = SC.make("span");
    probe.textContent = "0";
    panel.append(probe);
    var fit = panel.getBoundingClientRect().width / SC.length(panel._root, "--width");
    var height = probe.getBoundingClientRect().height / fit;
    probe.remove();
    return [height, 0];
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

  show: function (h) {
    var el = SC.els[h];
    SC.fitBox();
    el._root.hidden = false;
    // Once the program has returned from showing the form, it hears what the user did before.
    setTimeout(SC.replay);
    el.setAttribute("data-ready", "");
    (window.requestIdleCallback || setTimeout)(function () {
      SC.separator();
    });
  },

  close: function (h) {
    SC.els[h]._root.hidden = true;
  },

  // The style fits each form to the screen itself (page.css); on a phone the message box grows as
  // the first form does, for which it is told that form's width.
  fitBox: function () {
    var box = document.getElementById("MessageBox"), frame = SC.frames[0];
    if (box && frame) box.style.setProperty("--width", SC.length(frame, "--width"));
  },

  // The message box, one <dialog> for the page, built before the program starts; open only while
  // the program waits in ShowMessage. OK, Enter anywhere in it and Esc (the dialog's own cancel)
  // close it, and `done` then lets the program go on. It takes the focus itself as it opens, so
  // that a screen reader reads its text (Firefox reads only a button focused in it, as the page
  // behind goes inert), and gives it back to the control that had it as it closes, anew, so that
  // a screen reader hears it (Chromium puts it back unannounced).
  messageBox: function () {
    var box = SC.make("dialog", "message"), head = SC.make("div", "caption"),
        body = SC.make("p"), buttons = SC.make("div", "buttons"), ok = SC.make("button");
    box.id = "MessageBox";
    box.setAttribute("role", "alertdialog");
    box.setAttribute("aria-labelledby", "MessageBoxTitle");
    box.setAttribute("aria-describedby", "MessageBoxText");
    box.tabIndex = -1;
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
      var back = SC.back;
      SC.back = null;
      if (back && back.isConnected) {
        if (document.activeElement === back) back.blur();
        back.focus();
      }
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
    SC.back = document.activeElement;
    box.showModal();
    box.focus();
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

  // An arrow key on a radio button goes to the program, which says which button of the set takes
  // the check (the program's set and order, round from the last button to the first and back, as
  // the window does): WebKit would stop at the ends. Before the program runs the engine walks.
  document.addEventListener("keydown", function (e) {
    var radio = e.target, key = SC_ARROW[e.key];
    if (key === undefined || e.altKey || e.ctrlKey || e.metaKey || e.shiftKey || SC.busy ||
        !SC.started || !(radio instanceof HTMLInputElement) || radio.type !== "radio")
      return;
    var n = radio;
    while (n && n._h === undefined) n = n.parentNode;
    if (!n) return;
    SC.arrowed = null;
    var item = /^\d+$/.test(radio.value) ? Number(radio.value) : -1;
    if (!_SignCalcArrow(n._h, item, key) || !SC.arrowed) return;
    e.preventDefault();
    var next = SC.arrowed;
    SC.arrowed = null;
    next.focus();
    if (!next.checked) next.click(); // checks it and tells the program, as the engine's step does
  });

  SC.messageBox();
  addEventListener("languagechange", function () {
    SC.sep = 0;
    SC.separator();
  });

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
  // it, rather than when the browser gets round to it. The program comes after the form's first
  // paint, which may be after the page's load. The policy takes script addresses as Trusted Types
  // only, and this one makes the one the page needs, its worker's, whatever it is asked for.
  var register = function () {
    var worker = self.trustedTypes ? trustedTypes.createPolicy("signcalc", {
      createScriptURL: function () { return "sw.js"; }
    }).createScriptURL("") : "sw.js";
    navigator.serviceWorker.register(worker).then(function (registration) {
      if (registration.active) return registration.update();
    }).catch(function () {});
  };
  if ("serviceWorker" in navigator) {
    if (document.readyState === "complete") register();
    else addEventListener("load", register);
  }
})();
