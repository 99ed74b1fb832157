// The checks of the browser's tests and the server's: each said as it is
// made, and counted, and the verdict at the end.

let failures = 0;

// Says the check, "ok" or "FAIL", and counts a failure; gives back `ok`.
export function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${what}`);
  if (!ok) ++failures;
  return ok;
}

// Says PASS or how many checks failed, and ends the test with that.
export function finish() {
  console.log(failures ? `${failures} checks failed` : 'PASS');
  process.exit(failures ? 1 : 0);
}
