// The page's first script, small and apart from the program's, which the build puts inside the
// page's head, so that it runs before the form is parsed: from then on, what the user does on the
// form the page was written with is kept, each event with the state it left its control's inputs
// in, until the program has started and takes it (page.js, SC.replay); and the program and the
// web font are asked for only once the form has been painted, so that nothing but the page itself
// comes before that paint. (The style fits the form to a narrow screen or a phone's, page.css.)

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
// otherwise ask for only once it runs) comes once the form has been painted, and so does the link
// to the web app manifest, which Chromium would otherwise fetch as the page loads, before it paints; where the browser
// tells no paint, once the page has loaded and a frame has gone by; a page painted not yet, such
// as one opened behind others, a moment after its load. The web font comes after the program's
// script, with which it would share a phone's slow link: the form paints in the device's Tahoma
// or the browser's own font until then (page.css), on the same lines.
(function () {
  var root = document.documentElement, started = false;
  root.classList.add("unpainted");
  var font = function () {
    root.classList.remove("unpainted");
  };
  var start = function () {
    if (started) return;
    started = true;
    var later = document.getElementById("Later");
    var parts = later ? later.content.cloneNode(true) : null;
    var script = parts && parts.querySelector("script");
    if (script) {
      script.addEventListener("load", font);
      script.addEventListener("error", font);
    } else {
      font();
    }
    if (parts) document.head.append(parts);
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
