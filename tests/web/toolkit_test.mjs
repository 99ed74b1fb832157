// vgapoly-toolkit's page in headless Chromium, a key at every wait: the
// title names the mode, the palette's cycling moves the picture, and the
// run goes through every screen to the closing text.
//   node tests/web/toolkit_test.mjs SITE_DIR
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { canvasDigest, launchChromium, runToEnd, serveSite, sleep } from './browser.mjs';

const site = resolve(process.argv[2] ?? 'build/web');
if (!existsSync(join(site, 'toolkit.html'))) {
  console.error(`toolkit_test: the site is not built in ${site}: make web builds it`);
  process.exit(1);
}

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${what}`);
  if (!ok) ++failures;
}

const server = await serveSite(site, 0);
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 1000 });
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  const titles = new Set();
  let cycling = [];
  const transcript = await runToEnd(page, `http://127.0.0.1:${server.address().port}/toolkit.html`, async wait => {
    titles.add(await page.title());
    if (wait === 4) {
      // The next key starts the cycling: the colours move a place a frame.
      await page.keyboard.press('Enter');
      await sleep(500);
      const first = await canvasDigest(page);
      await sleep(500);
      cycling = [first, await canvasDigest(page)];
      return true;
    }
    return false;
  });
  const named = mode => [...titles].some(title => title.startsWith(`vgapoly-toolkit: ${mode} \u2013 `));
  check(named('mode 13h') && named('text mode'),
        `the title names the mode (${[...titles].join(', ')})`);
  check(cycling.length === 2 && cycling[0] !== cycling[1], 'the palette\'s cycling moves the picture');
  check(transcript.startsWith('vgapoly-toolkit: the screen and palette routines of vgapoly at work.'),
        'the transcript begins with the opening text');
  check(/That was the toolkit:\n[^]*The demo itself is vgapoly\.\n$/.test(transcript), 'and ends with the closing text');
  check(/has ended/.test(await page.$eval('#status', e => e.textContent)), 'the page says the program has ended');
  check(errors.length === 0, `no errors on the page ${errors.join('; ')}`);
} finally {
  await browser.close();
  server.close();
}
console.log(failures ? `${failures} checks failed` : 'PASS');
process.exit(failures ? 1 : 0);
