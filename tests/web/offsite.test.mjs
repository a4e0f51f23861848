// Last of the run: nothing in the browser, service workers included, reached past this machine.
import { test } from 'node:test';
import { assertNothingOffMachine } from './lib/suite.mjs';

test('no request left this machine', () => assertNothingOffMachine());
