// vgapoly-toolkit's page in headless Chromium, a key at every wait: the
// title names the mode, the palette's cycling moves the picture, and the
// run goes through every screen to the closing text.
//   node tests/web/toolkit_test.mjs SITE_DIR
import { canvasDigest, sleep } from './browser.mjs';
import { check, finish } from './checks.mjs';
import { builtSite, checkWholeRun } from './whole_run.mjs';

let cycling = [];
await checkWholeRun(builtSite('toolkit.html'), 'toolkit.html', async (page, wait) => {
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
}, async ({ transcript, titles }) => {
  const named = mode => [...titles].some(title => title.startsWith(`vgapoly-toolkit: ${mode} \u2013 `));
  check(named('mode 13h') && named('text mode'),
        `the title names the mode (${[...titles].join(', ')})`);
  check(cycling.length === 2 && cycling[0] !== cycling[1], 'the palette\'s cycling moves the picture');
  check(transcript.startsWith('vgapoly-toolkit: the screen and palette routines of vgapoly at work.'),
        'the transcript begins with the opening text');
  check(/That was the toolkit:\n[^]*The demo itself is vgapoly\.\n$/.test(transcript), 'and ends with the closing text');
});
finish();
