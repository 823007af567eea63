import { greet } from './chunk-Fx3.js';
document.getElementById('root').textContent = greet('fixture');
