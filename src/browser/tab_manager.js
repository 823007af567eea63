// The tab manager of the forum and browser windows, evaluated in every page they finish loading.
// The native side calls this function expression with the forum's root address and the bar's
// style sheet (tab_manager.css), both as JSON string literals.
(function (FORUM_URL, STYLE) {
  console.log('[Tamel] Tab manager script starting, location:', window.location.href);
  if (window.__tamelTabManager) {
    console.log('[Tamel] Already initialized, skipping');
    return;
  }
  window.__tamelTabManager = true;
  console.log('[Tamel] Proceeding with initialization');

  var FORUM_HOST = null;
  try { FORUM_HOST = new URL(FORUM_URL).hostname; } catch (e) { FORUM_HOST = null; }

  var tabs = [];
  var activeTabId = null;
  var tabIdCounter = 0;
  var tabHistory = {};
  var strip = null;
  var backButton = null;
  var forwardButton = null;

  function getTitleFromUrl(url) {
    try {
      var hostname = new URL(url).hostname;
      return hostname === FORUM_HOST ? 'Vorn 社区论坛' : hostname;
    } catch (e) {
      return '新标签页';
    }
  }

  // Only web pages, where this bar comes back: a javascript: URL loaded into this page would run in
  // its own origin, whoever handed it over, and an about: page leaves the window with no bar and no
  // way back. Relative ones resolve as a navigation would.
  function canNavigate(url) {
    try {
      var protocol = new URL(String(url), window.location.href).protocol;
      return protocol === 'http:' || protocol === 'https:';
    } catch (e) {
      return false;
    }
  }

  function navigate(url) {
    if (canNavigate(url)) window.location.href = url;
  }

  function findTab(tabId) {
    for (var i = 0; i < tabs.length; i++) if (tabs[i].id === tabId) return tabs[i];
    return null;
  }

  function indexOfTab(tabId) {
    for (var i = 0; i < tabs.length; i++) if (tabs[i].id === tabId) return i;
    return -1;
  }

  function pageTitle() {
    return document.title || getTitleFromUrl(window.location.href);
  }

  function renderTabs() {
    while (strip.firstChild) strip.removeChild(strip.firstChild);
    tabs.forEach(function (tab) {
      var button = document.createElement('div');
      button.className = 'tamel-tab' + (tab.id === activeTabId ? ' active' : '');
      var title = document.createElement('span');
      title.className = 'tamel-tab-title';
      title.textContent = tab.title;
      var close = document.createElement('button');
      close.className = 'tamel-tab-close';
      close.textContent = '×';
      close.title = '关闭标签页';
      close.addEventListener('click', function (event) { closeTab(tab.id, event); });
      button.addEventListener('click', function () { switchToTab(tab.id); });
      button.appendChild(title);
      button.appendChild(close);
      strip.appendChild(button);
    });
    var active = activeTabId === null ? null : findTab(activeTabId);
    var history = active ? tabHistory[active.id] : null;
    backButton.disabled = !history || history.back.length === 0;
    forwardButton.disabled = !history || history.forward.length === 0;
  }

  function switchToTab(tabId) {
    var tab = findTab(tabId);
    if (!tab) return;
    var current = activeTabId === null ? null : findTab(activeTabId);
    if (current) {
      var here = window.location.href;
      if (current.url !== here) {
        tabHistory[current.id].back.push(current.url);
        tabHistory[current.id].forward = [];
      }
      current.url = here;
      current.title = pageTitle();
    }
    activeTabId = tabId;
    renderTabs();
    if (window.location.href !== tab.url) navigate(tab.url);
  }

  function createTab(url, switchTo) {
    var tabUrl = url ? String(url) : window.location.href;
    if (!canNavigate(tabUrl)) return null;
    tabIdCounter++;
    var id = 'tab_' + tabIdCounter;
    tabs.push({ id: id, url: tabUrl, title: getTitleFromUrl(tabUrl) });
    tabHistory[id] = { back: [], forward: [] };
    renderTabs();
    if (switchTo !== false) switchToTab(id);
    return id;
  }

  function closeTab(tabId, event) {
    if (event) event.stopPropagation();
    var index = indexOfTab(tabId);
    if (index < 0 || tabs.length <= 1) return;
    tabs.splice(index, 1);
    delete tabHistory[tabId];
    if (activeTabId === tabId) {
      // The closed tab is no longer in the list, so switching saves nothing into it.
      switchToTab((tabs[index] || tabs[tabs.length - 1]).id);
    } else {
      renderTabs();
    }
  }

  function goBack() {
    var tab = activeTabId === null ? null : findTab(activeTabId);
    if (!tab || tabHistory[tab.id].back.length === 0) return;
    var history = tabHistory[tab.id];
    history.forward.push(window.location.href);
    tab.url = history.back.pop();
    navigate(tab.url);
  }

  function goForward() {
    var tab = activeTabId === null ? null : findTab(activeTabId);
    if (!tab || tabHistory[tab.id].forward.length === 0) return;
    var history = tabHistory[tab.id];
    history.back.push(window.location.href);
    tab.url = history.forward.pop();
    navigate(tab.url);
  }

  function navButton(id, symbol, tooltip, onClick) {
    var button = document.createElement('button');
    button.id = id;
    button.className = 'tamel-nav-btn';
    button.textContent = symbol;
    button.title = tooltip;
    button.addEventListener('click', onClick);
    return button;
  }

  function buildBar() {
    var style = document.createElement('style');
    style.textContent = STYLE;
    document.head.appendChild(style);

    var bar = document.createElement('div');
    bar.id = 'tamel-tab-bar';
    var nav = document.createElement('div');
    nav.id = 'tamel-nav-buttons';
    backButton = navButton('tamel-back-btn', '◀', '后退', goBack);
    forwardButton = navButton('tamel-forward-btn', '▶', '前进', goForward);
    nav.appendChild(backButton);
    nav.appendChild(forwardButton);
    nav.appendChild(navButton('tamel-reload-btn', '↻', '刷新', function () { window.location.reload(); }));
    strip = document.createElement('div');
    strip.id = 'tamel-tabs-container';
    var newTab = document.createElement('button');
    newTab.id = 'tamel-new-tab-btn';
    newTab.textContent = '+';
    newTab.title = '新建标签页';
    newTab.addEventListener('click', function () { createTab(FORUM_URL, true); });
    bar.appendChild(nav);
    bar.appendChild(strip);
    bar.appendChild(newTab);
    document.body.insertBefore(bar, document.body.firstChild);
  }

  function catchBlankLinks() {
    document.addEventListener('click', function (event) {
      var node = event.target;
      if (node && node.nodeType !== 1) node = node.parentElement;
      var link = node && node.closest ? node.closest('a') : null;
      if (!link) return;
      var href = link.getAttribute('href');
      if (link.getAttribute('target') !== '_blank' || !href) return;
      var url = href;
      if (href.indexOf('http://') !== 0 && href.indexOf('https://') !== 0) {
        try {
          url = new URL(href, window.location.href).href;
        } catch (e) {
          // An address that does not resolve is left to the page, as an ordinary link would be.
          return;
        }
      }
      // Left to the page as well, and so to the native new-window handler, which refuses it.
      if (!canNavigate(url)) return;
      event.preventDefault();
      event.stopPropagation();
      createTab(url, true);
    }, true);
  }

  function replaceWindowOpen() {
    var previousOpen = window.open;
    window.open = function (url, target, features) {
      var text = url === undefined || url === null ? '' : String(url);
      if (text && (text.indexOf('http://') === 0 || text.indexOf('https://') === 0 || text.indexOf('/') === 0)) {
        var resolved = text;
        if (text.indexOf('/') === 0) {
          try {
            resolved = new URL(text, window.location.href).href;
          } catch (e) {
            return previousOpen.call(window, url, target, features);
          }
        }
        createTab(resolved, true);
        return window;
      }
      return previousOpen.call(window, url, target, features);
    };
  }

  function initTabManager() {
    console.log('[Tamel] initTabManager called, body exists:', !!document.body, 'head exists:', !!document.head);
    if (!document.body || !document.head) {
      console.log('[Tamel] Waiting for DOM...');
      setTimeout(initTabManager, 50);
      return;
    }
    try {
      tabs = [];
      activeTabId = null;
      tabIdCounter = 0;
      tabHistory = {};
      buildBar();
      createTab(window.location.href, true);
      window.addEventListener('load', function () {
        var tab = activeTabId === null ? null : findTab(activeTabId);
        if (tab) {
          tab.title = pageTitle();
          tab.url = window.location.href;
        }
        renderTabs();
      });
      catchBlankLinks();
      replaceWindowOpen();
      window.__tamelTabs = {
        createTab: createTab,
        closeTab: closeTab,
        switchToTab: switchToTab,
        getTabs: function () { return tabs; },
        getActiveTabId: function () { return activeTabId; }
      };
      console.log('[Tamel] Forum tab manager initialized');
    } catch (error) {
      console.error('[Tamel] Error initializing tab manager:', error);
    }
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', initTabManager);
  } else {
    initTabManager();
  }
})
