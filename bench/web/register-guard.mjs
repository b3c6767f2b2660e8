// Loads the audit's module hook (trace-guard.mjs) before Lighthouse: node --import it.
import { register } from 'node:module';

register('./trace-guard.mjs', import.meta.url);
