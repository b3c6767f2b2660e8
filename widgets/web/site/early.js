// The page's first script, small and apart from the program's, which the build puts inside the
// page's head, so that it runs before the form is parsed: from then on, what the user does on the
// form the page was written with is kept, each event with the state it left its control's inputs
// in, until the program has started and takes it (page.js, SC.replay); the form is fitted to a
// narrow screen before it is first painted; and the program and the web font are asked for only
// once the form has been painted, so that nothing but the page itself comes before that paint.

// The fit to a narrow screen, which page.js keeps up once the program has the form: on a screen
// narrower than a form, and on a phone's up to 480 CSS pixels wide, the form is laid out to fill
// the width but for a small margin, its text and targets growing with it (page.css: every length
// of the form times its --fit), so that what the browser computes is what it shows; on a phone its
// rows spread down so that each target takes a finger. The form the page was written with is
// fitted so as it is parsed, before it is first painted.
var SC_FIT = {
  phone: function (page) {
    return page <= 480 && matchMedia("(pointer: coarse)").matches;
  },
  // The fit of a form `width` CSS pixels wide (at a fit of 1) on a page `page` wide, or "" for
  // none.
  fit: function (width, page) {
    var room = page - 16;
    return width > 0 && room > 0 && (width > room || SC_FIT.phone(page)) ? room / width : "";
  },
  // Fits `frame`, a form's outer box, and says whether the page is a phone's (page.css).
  set: function (frame, width, page) {
    var fit = SC_FIT.fit(width, page);
    if (fit === "") frame.style.removeProperty("--fit");
    else frame.style.setProperty("--fit", fit);
    document.documentElement.classList.toggle("phone", SC_FIT.phone(page));
    return fit;
  },
};
new MutationObserver(function (records, observer) {
  var panel = document.querySelector(".form > .panel");
  if (!panel) return;
  observer.disconnect();
  SC_FIT.set(panel.parentNode, panel.getBoundingClientRect().width, innerWidth);
}).observe(document.documentElement, {childList: true, subtree: true});

var SC_KEPT = (function () {
  var kept = [];
  var types = ["input", "change", "click", "mouseenter", "mouseleave", "mousedown", "contextmenu"];

  // The value, check and selection of the inputs of the control around `node`.
  var state = function (node) {
    var c = node.closest ? node.closest(".control") : null;
    if (!c) return [];
    var inputs = c.matches("input, textarea") ? [c] : Array.from(c.querySelectorAll("input"));
    return inputs.map(function (i) {
      return [i, i.value, i.checked, i.selectionStart, i.selectionEnd];
    });
  };

  var keep = function (e) {
    if (!e.target.closest || !e.target.closest(".form")) return;
    kept.push({type: e.type, state: state(e.target),
               e: {target: e.target, clientX: e.clientX, clientY: e.clientY, button: e.button,
                   shiftKey: e.shiftKey, altKey: e.altKey, ctrlKey: e.ctrlKey}});
  };

  types.forEach(function (t) {
    document.addEventListener(t, keep, true);
  });
  document.documentElement.setAttribute("data-keeping", ""); // for whoever watches the start

  return {
    // Stops keeping, and gives what was kept, in order.
    stop: function () {
      types.forEach(function (t) {
        document.removeEventListener(t, keep, true);
      });
      return kept;
    },
  };
})();

// The program (in the page's template #Later: its script, and its module, which the script would
// otherwise ask for only once it runs) and the web font come once the form has been painted: the
// form paints in the device's Tahoma or the browser's own font until then (page.css). Where the
// browser tells no paint, once the page has loaded and a frame has gone by; a page painted not
// yet, such as one opened behind others, a moment after its load.
(function () {
  var root = document.documentElement, started = false;
  root.classList.add("unpainted");
  var start = function () {
    if (started) return;
    started = true;
    root.classList.remove("unpainted");
    var later = document.getElementById("Later");
    if (later) document.head.append(later.content.cloneNode(true));
  };
  var types = (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes) || [];
  var paints = types.indexOf("paint") >= 0;
  if (paints)
    new PerformanceObserver(function (list, observer) {
      if (!list.getEntriesByName("first-contentful-paint").length) return;
      observer.disconnect();
      start();
    }).observe({type: "paint", buffered: true});
  addEventListener("load", function () {
    if (paints) setTimeout(start, 1000);
    else requestAnimationFrame(function () { setTimeout(start); });
  });
})();
