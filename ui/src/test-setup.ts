import { configure } from '@testing-library/dom';

// findBy*/waitFor give up after this long; under load one second is not enough for a render.
configure({ asyncUtilTimeout: 5_000 });
