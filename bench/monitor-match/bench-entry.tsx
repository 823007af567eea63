// The monitor's matcher the benchmark drives, bundled into one module for plain node.
export { matchMapPattern } from '../../ui/src/monitor/logic/match-pattern';
