// The body of a page function that posts the forum's auto-login form from the window's current
// page. `action`, `uid` and `auth` are its arguments: they reach the page as values, never as
// script text.
var form = document.createElement('form');
form.method = 'POST';
form.action = action;
var uidField = document.createElement('input');
uidField.type = 'hidden';
uidField.name = 'uid';
uidField.value = uid;
form.appendChild(uidField);
var authField = document.createElement('input');
authField.type = 'hidden';
authField.name = 'auth';
authField.value = auth;
form.appendChild(authField);
document.body.appendChild(form);
form.submit();
