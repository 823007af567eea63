// The notification service's page script. The page's constructor sends through the service; the
// permission reads "default" until the service has said whether it is granted, and then only a
// request can change it.
(function () {
  'use strict';
  var ipc = window.__VORN_IPC__;
  if (!ipc) return;
  var permission = 'default';
  var requested = false;
  function call(command, args) {
    return ipc.invoke('plugin:notification|' + command, args || {});
  }
  function fire(target, type) {
    var event = new Event(type);
    var handler = target['on' + type];
    if (typeof handler === 'function') handler.call(target, event);
    target.dispatchEvent(event);
  }
  class Notification extends EventTarget {
    constructor(title, options) {
      super();
      if (arguments.length === 0) throw new TypeError("Failed to construct 'Notification': 1 argument required, but only 0 present.");
      options = options || {};
      this.title = String(title);
      this.body = options.body === undefined ? '' : String(options.body);
      this.icon = options.icon === undefined ? '' : String(options.icon);
      this.tag = options.tag === undefined ? '' : String(options.tag);
      this.data = options.data === undefined ? null : options.data;
      this.onclick = null;
      this.onshow = null;
      this.onerror = null;
      this.onclose = null;
      var self = this;
      var sent = { title: this.title, body: options.body === undefined ? null : this.body, icon: options.icon === undefined ? null : this.icon };
      call('notify', sent).then(
        function () { fire(self, 'show'); },
        function (error) { console.error('[notification]', error); fire(self, 'error'); });
    }
    close() {}
    static get permission() {
      return permission;
    }
    static requestPermission(callback) {
      return call('request_permission').then(function (answer) {
        requested = true;
        permission = answer === 'granted' || answer === 'denied' ? answer : 'default';
        if (typeof callback === 'function') callback(permission);
        return permission;
      });
    }
  }
  Object.defineProperty(window, 'Notification', { value: Notification, writable: true, configurable: true });
  call('is_permission_granted').then(
    function (granted) { if (!requested) permission = granted === true ? 'granted' : 'denied'; },
    function () { if (!requested) permission = 'denied'; });
})();
