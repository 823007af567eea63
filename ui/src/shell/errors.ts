// Failure texts of the page interface. Callers tell an unloadable service by the word "module"
// in the text (as engines word a failed dynamic import), so every load failure carries it.

export function moduleUnavailable(service: string): Error {
  const error = new Error(`Cannot load the shell's ${service} module: the desktop shell is not available`);
  error.name = 'ShellModuleUnavailable';
  return error;
}

export function invalidAnswer(command: string): Error {
  return new Error(`The desktop shell answered ${command} with an unexpected value`);
}

export function invalidEventName(event: string): Error {
  return new Error(`invalid event name: ${JSON.stringify(event)}`);
}
