// A whole run of one of the site's programs in a page of its own, as the
// toolkit's and the steps' tests make it: the site served on the loopback,
// a browser of its own, a key at every wait, and the same end for each.
import { existsSync } from 'node:fs';
import { basename, join, resolve } from 'node:path';
import { launchChromium, runToEnd, serveSite } from './browser.mjs';
import { check } from './checks.mjs';

// The site of the command line (build/web when none is named), once `file`
// is there; a test whose site is not built ends at once, saying so.
export function builtSite(file) {
  const site = resolve(process.argv[2] ?? 'build/web');
  if (!existsSync(join(site, file))) {
    console.error(`${basename(process.argv[1], '.mjs')}: the site is not built in ${site}: make web builds it`);
    process.exit(1);
  }
  return site;
}

// Runs the page `file` of `site` to its end, served on the loopback to a
// browser of its own (at 1280 x 1000 unless `viewport` says otherwise):
// `atWait(page, n)` runs at the n-th key wait, once its title has been
// kept, as runToEnd's `atWait(n)`. Then `look({ page, transcript, titles })`
// makes the test's own checks, and every run is held to the same end: the
// page says the program has ended, and nothing went wrong on it.
export async function checkWholeRun(site, file, atWait, look, { viewport = { width: 1280, height: 1000 } } = {}) {
  const server = await serveSite(site, 0);
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    const errors = [];
    page.on('pageerror', error => errors.push(error.message));
    const titles = new Set();
    const transcript = await runToEnd(page, `http://127.0.0.1:${server.address().port}/${file}`, async wait => {
      titles.add(await page.title());
      return atWait(page, wait);
    });
    await look({ page, transcript, titles });
    check(/has ended/.test(await page.$eval('#status', e => e.textContent)), 'the page says the program has ended');
    check(errors.length === 0, `no errors on the page ${errors.join('; ')}`);
  } finally {
    await browser.close();
    server.close();
  }
}
