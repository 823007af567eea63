// The opener service's page script. A link with one of these prefixes and target="_blank" goes to
// the system's handler; the page's own handlers come first, so a click they have taken care of is
// left alone.
(function () {
  'use strict';
  var PREFIXES = ['http://', 'https://', 'mailto:', 'tel:'];
  document.addEventListener('click', function (event) {
    if (event.defaultPrevented || !window.__VORN_IPC__) return;
    var start = event.target;
    if (start && start.nodeType !== 1) start = start.parentElement;
    var link = start && start.closest ? start.closest('a') : null;
    if (!link || link.target !== '_blank' || typeof link.href !== 'string') return;
    var href = link.href;
    var routed = PREFIXES.some(function (prefix) { return href.indexOf(prefix) === 0; });
    if (!routed) return;
    event.preventDefault();
    window.__VORN_IPC__.invoke('plugin:opener|open_url', { url: href }).catch(function (error) {
      console.error('[opener]', error);
    });
  });
})();
