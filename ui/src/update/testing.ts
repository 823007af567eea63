// For other features' tests: a loopback update host and the ways the page can reach it.
export { startUpdateHost, useShellHttp, type SampleUpdate } from './test-update-host';
