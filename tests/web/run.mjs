// The browser tests of the web build. `node run.mjs` runs all of them; TV_WEB_SHORT=1 only the
// short form (scripts/test.sh). TV_WEB_BUILD names the build folder (default build-web/).
import './loading.test.mjs';
import './store.test.mjs';
import './screenshots.test.mjs';
import './battle.test.mjs';
import './offsite.test.mjs';
