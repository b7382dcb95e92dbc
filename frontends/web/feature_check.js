// SPDX-License-Identifier: MIT
// Before the program starts: whether this browser has what the page uses. Written so that an old
// browser can run it. Where something is missing the page says in one sentence which browsers it
// needs and shows only the document as text; the program's script then does not start.
(function () {
  var missing = [];
  if (typeof WebAssembly !== 'object') missing.push('WebAssembly');
  if (typeof DecompressionStream !== 'function') missing.push('DecompressionStream');
  if (typeof Object.hasOwn !== 'function') missing.push('Object.hasOwn');
  if (typeof ResizeObserver !== 'function') missing.push('ResizeObserver');
  if (!window.CSS || !CSS.supports('aspect-ratio: 4 / 3')) missing.push('aspect-ratio');
  // The page's CSP lets WebAssembly compile through 'wasm-unsafe-eval', which older browsers
  // do not know: they refuse even this empty module.
  try {
    new WebAssembly.Module(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]));
  } catch (e) {
    missing.push('WebAssembly under the page\'s CSP');
  }
  window.lesomatikMissing = missing;
  if (missing.length === 0) return;
  document.documentElement.className += ' unsupported';
  window.lesomatik = { state: 'unsupported' };
  var says = document.createElement('p');
  says.id = 'unsupported';
  says.className = 'unsupported-text';
  says.setAttribute('role', 'alert');
  says.textContent =
    'Dieser Browser kann das Programm nicht ausführen (es braucht Chrome oder Edge 97, Firefox 113 ' +
    'oder Safari 16.4 oder neuer); hier steht das Dokument als Text.';
  var view = document.getElementById('text-view');
  view.insertBefore(says, view.firstChild);
})();
