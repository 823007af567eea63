// The body of a page function that turns a new-window request into a tab of the tab manager, where
// the page has one. `url` is its argument, a value and never script text.
if (window.__tamelTabs) window.__tamelTabs.createTab(url, true);
