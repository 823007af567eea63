export * from './storage';
export * from './refresh-interval';
