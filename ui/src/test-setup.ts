import { configure } from '@testing-library/dom';
import { scaled } from '../test-timeouts';

// findBy*/waitFor give up after this long; under load one second is not enough for a render.
configure({ asyncUtilTimeout: scaled(5_000) });

// jsdom lays nothing out and cannot scroll; the layout scrolls the window at every tab change.
// Tests that run in node have no window at all.
if (typeof window !== 'undefined') window.scrollTo = () => {};
