// The update check's store; the settings page shows and starts it.
export { UpdateProvider, useUpdateCheck, type UpdateStore } from './update-provider';
