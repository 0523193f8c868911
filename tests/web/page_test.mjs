// Drives the browser build in a real headless Chromium over its DevTools protocol: serves the
// page from 127.0.0.1, waits for the loading box and then the game's first frame, lets the battle
// run, checks a screenshot of it, buys an upgrade by a click and sees it and the gold survive a
// reload, and moves the save through the settings' export and import. Exit 0 passed, 1 failed, 77 skipped (no browser or page).
// With the desktop game's path as well, the page's save files are read by it too.
//   node --experimental-websocket page_test.mjs PAGE_DIR OUT_DIR [DESKTOP_GAME]
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const [pageDir, outDir, desktopGame] = process.argv.slice(2).map((a) => a && path.resolve(a));
const SKIP = 77;
const BATTLE_SECONDS = 4;      // of the page's own time after the first frame, before the picture
const FIRST_FRAME_BUDGET = 5;  // seconds from navigation to the game's first frame
const FIRST_FRAME_WAIT = 60;   // how long the test waits for it at all, to say how late it was
const UPGRADE_WAIT = 60;       // seconds for the battle's gold to pay for a first upgrade
const skip = (why) => { console.log(`web page test skipped: ${why}`); process.exit(SKIP); };
const fail = (why) => { console.error(`web page test FAILED: ${why}`); process.exitCode = 1; };

function findBrowser() {
  if (process.env.SIEGEWORKS_CHROMIUM) return process.env.SIEGEWORKS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  return null;
}

const browserPath = findBrowser();
if (!browserPath) skip('no Chromium on PATH (set SIEGEWORKS_CHROMIUM to its path)');
if (typeof WebSocket !== 'function') skip('this node has no WebSocket (needs node 20 with --experimental-websocket, or 22)');
for (const f of ['index.html', 'siegeworks.js', 'siegeworks.wasm', 'siegeworks.data'])
  if (!fs.existsSync(path.join(pageDir, f))) skip(`no web build in ${pageDir} (make web builds it)`);
fs.mkdirSync(outDir, { recursive: true });

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const file = path.join(pageDir, path.normalize(decodeURIComponent(req.url.split('?')[0])).replace(/^(\.\.[/\\])+/, ''));
  const name = file.endsWith(path.sep) ? path.join(file, 'index.html') : file;
  fs.readFile(name, (err, body) => {
    if (err) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream' });
    res.end(body);
  });
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'siegeworks-chromium-'));
const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', `--user-data-dir=${profile}`, '--remote-debugging-port=0', '--window-size=540,960',
  'about:blank'];
// Chromium refuses to start as root with its sandbox on; players are never root.
if (process.getuid?.() === 0) args.unshift('--no-sandbox');
const browser = spawn(browserPath, args, { stdio: ['ignore', 'ignore', 'pipe'] });
// Whatever ends this process, the browser goes with it.
process.on('exit', () => browser.kill('SIGKILL'));
let browserLog = '';
browser.stderr.on('data', (d) => { browserLog += d; });

async function cleanUp() {
  const exited = new Promise((ok) => browser.once('exit', ok));
  browser.kill('SIGKILL');
  await exited;
  server.close();
  // Chromium's helpers may still be writing to the profile for a moment after it exits.
  await new Promise((ok) => setTimeout(ok, 500));
  fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
}

async function waitFor(test, seconds, what) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > until) throw new Error(`${what} did not happen within ${seconds} s`);
    await new Promise((ok) => setTimeout(ok, 100));
  }
}

// One DevTools session on the browser's first page.
async function connect() {
  const portFile = path.join(profile, 'DevToolsActivePort');
  const port = await waitFor(() => fs.existsSync(portFile) && fs.readFileSync(portFile, 'utf8').split('\n')[0], 30,
    'Chromium start');
  const targets = await waitFor(async () => {
    const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    return list.find((t) => t.type === 'page') && list;
  }, 30, 'a page target');
  const ws = new WebSocket(targets.find((t) => t.type === 'page').webSocketDebuggerUrl);
  await new Promise((ok, bad) => { ws.onopen = ok; ws.onerror = bad; });
  let next = 0;
  const pending = new Map();
  const listeners = [];
  ws.onmessage = (m) => {
    const msg = JSON.parse(m.data);
    if (msg.id !== undefined && pending.has(msg.id)) {
      const { ok, bad } = pending.get(msg.id);
      pending.delete(msg.id);
      if (msg.error) bad(new Error(msg.error.message)); else ok(msg.result);
    } else if (msg.method) {
      for (const l of listeners) l(msg);
    }
  };
  return {
    send: (method, params = {}) => new Promise((ok, bad) => {
      const id = ++next;
      pending.set(id, { ok, bad });
      ws.send(JSON.stringify({ id, method, params }));
    }),
    on: (l) => listeners.push(l),
  };
}

const evaluate = async (cdp, expression) =>
  (await cdp.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true })).result.value;

// What the game says of itself through the page (siegeworks_probe): gold, levels, UI boxes.
const probe = async (cdp) => JSON.parse(await evaluate(cdp, `Module.ccall('siegeworks_probe', 'string', [], [])`));

// A left click in the middle of a UI box of the probe `p` (game-area pixels from its bottom-left),
// at the point of the page where the canvas shows it.
async function click(cdp, p, box) {
  if (!box || box.length !== 4) throw new Error(`nothing to click (${JSON.stringify(box)})`);
  const [dw, dh] = p.drawable, [ax, ay] = p.area, [x, y, bw, bh] = box;
  const at = await evaluate(cdp, `(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left + ${ax + x + bw / 2} * r.width / ${dw}, y: r.top + ${dh - (ay + y + bh / 2)} * r.height / ${dh} };
  })()`);
  await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: at.x, y: at.y });
  await cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', x: at.x, y: at.y, button: 'left', clickCount: 1 });
  await new Promise((ok) => setTimeout(ok, 120));
  await cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x: at.x, y: at.y, button: 'left', clickCount: 1 });
}

// Writes a screenshot of the page to OUT_DIR/name and measures it in the page itself: colours
// and brightness spread of the whole (a blank or single-colour canvas has few colours and almost
// no spread), and the colours of its outer tenth on each side.
async function screenshot(cdp, name) {
  const shot = await cdp.send('Page.captureScreenshot', { format: 'png' });
  const file = path.join(outDir, name);
  fs.writeFileSync(file, Buffer.from(shot.data, 'base64'));
  const stats = await evaluate(cdp, `new Promise((ok) => {
    const img = new Image();
    img.onload = () => {
      const c = document.createElement('canvas'); c.width = img.width; c.height = img.height;
      const g = c.getContext('2d'); g.drawImage(img, 0, 0);
      const measure = (x0, x1) => {
        const d = g.getImageData(x0, 0, x1 - x0, c.height).data;
        const colours = new Set(); let sum = 0, sq = 0, n = 0;
        for (let i = 0; i < d.length; i += 16) {
          colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
          const y = 0.3 * d[i] + 0.59 * d[i + 1] + 0.11 * d[i + 2]; sum += y; sq += y * y; n++;
        }
        return { colours: colours.size, spread: Math.sqrt(Math.max(0, sq / n - (sum / n) ** 2)) };
      };
      const edge = Math.max(1, Math.floor(c.width / 10));
      ok({ ...measure(0, c.width), left: measure(0, edge), right: measure(c.width - edge, c.width),
           width: c.width, height: c.height });
    };
    img.src = 'data:image/png;base64,${shot.data}';
  })`);
  console.log(`web page test: screenshot ${file} ${stats.width}x${stats.height}, ${stats.colours} colours, ` +
    `spread ${stats.spread.toFixed(1)}`);
  return stats;
}

let cdp = null;
try {
  cdp = await connect();
  const consoleLines = [];
  cdp.on((msg) => {
    if (msg.method === 'Runtime.consoleAPICalled')
      consoleLines.push(msg.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
    if (msg.method === 'Runtime.exceptionThrown')
      consoleLines.push('exception: ' + (msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text));
  });
  await cdp.send('Runtime.enable');
  await cdp.send('Page.enable');
  const started = Date.now();
  await cdp.send('Page.navigate', { url });

  // The loading box is up while the files come in; the game's first frame takes it away.
  const loadingShown = await waitFor(() => evaluate(cdp,
    `(() => { const l = document.getElementById('loading'); return !!l && getComputedStyle(l).display !== 'none'; })()`),
    10, 'the loading box');
  if (!loadingShown) fail('the loading box never showed');
  await waitFor(() => consoleLines.some((l) => l.includes('siegeworks: first frame')) ||
    consoleLines.some((l) => l.startsWith('exception') || l.includes('Siegeworks stopped')),
    FIRST_FRAME_WAIT, 'the first frame');
  const firstFrame = (Date.now() - started) / 1000;
  const stopped = consoleLines.find((l) => l.startsWith('exception') || l.includes('Siegeworks stopped'));
  if (stopped) throw new Error(`the page stopped: ${stopped}`);
  console.log(`web page test: first frame ${firstFrame.toFixed(2)} s after navigation`);
  if (firstFrame > FIRST_FRAME_BUDGET) fail(`the first frame came ${firstFrame.toFixed(2)} s after navigation, over ${FIRST_FRAME_BUDGET} s`);
  const hidden = await evaluate(cdp, `getComputedStyle(document.getElementById('loading')).display === 'none'`);
  if (!hidden) fail('the loading box is still up after the first frame');

  await new Promise((ok) => setTimeout(ok, BATTLE_SECONDS * 1000));
  const frameMs = await evaluate(cdp, 'Module._siegeworks_frame_ms()');
  console.log(`web page test: the battle's frames take ${frameMs.toFixed(2)} ms (median of the last 120)`);
  if (!(frameMs > 0)) fail('the page counted no frames');
  const stats = await screenshot(cdp, 'web-battle.png');
  if (stats.colours < 64 || stats.spread < 10) fail(`the battle's picture is blank (${JSON.stringify(stats)})`);

  // A wider browser window: the canvas follows it, and the battle fills its whole width beside
  // the tall middle, as on the desktop.
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 960, height: 540, deviceScaleFactor: 1, mobile: false });
  await new Promise((ok) => setTimeout(ok, 1500));
  const wide = await screenshot(cdp, 'web-wide.png');
  if (wide.width !== 960) fail(`the wide screenshot is ${wide.width} pixels wide`);
  if (wide.left.colours < 16 || wide.right.colours < 16) fail(`the wide window's sides show no battle (${JSON.stringify(wide)})`);
  if (wide.colours < 64) fail(`the wide window's game is blank (${JSON.stringify(wide)})`);
  await cdp.send('Emulation.clearDeviceMetricsOverride');
  await new Promise((ok) => setTimeout(ok, 500));

  // The first upgrade the gold pays for, clicked as a player would: its level rises.
  const bought = await waitFor(async () => {
    const p = await probe(cdp);
    const i = (p.affordable || []).indexOf(true);
    return i >= 0 && p.upgrades[i].length ? { i, p } : null;
  }, UPGRADE_WAIT, 'an affordable upgrade');
  const card = bought.i;
  await click(cdp, bought.p, bought.p.upgrades[card]);
  const afterBuy = await waitFor(async () => {
    const p = await probe(cdp);
    return p.levels[card] > bought.p.levels[card] && p;
  }, 5, `upgrade ${card + 1}'s level rising after its click`).catch((e) => { fail(e.message); return null; });
  if (afterBuy)
    console.log(`web page test: a click on upgrade ${card + 1} took it from level ${bought.p.levels[card]} to ${afterBuy.levels[card]}`);

  // A first visit starts from an empty save; the page stores the save when it is hidden, and a
  // reload of the page starts from what was stored: the upgrade's level and the gold with it.
  const entries = (n) => {
    const line = consoleLines.filter((l) => l.includes('the save holds'))[n];
    return line ? Number(line.match(/holds (\d+)/)[1]) : null;
  };
  if (entries(0) !== 0) fail(`a first visit found a save of ${entries(0)} entries`);
  const stored = () => consoleLines.filter((l) => l.includes('siegeworks: save stored')).length;
  const firstFrames = () => consoleLines.filter((l) => l.includes('siegeworks: first frame')).length;
  const storedBefore = stored();
  const beforeReload = await probe(cdp);
  await evaluate(cdp, `window.dispatchEvent(new Event('pagehide'))`);
  await waitFor(() => stored() > storedBefore, 10, 'the save stored in IndexedDB');
  const framesBefore = firstFrames();
  await cdp.send('Page.reload');
  await waitFor(() => entries(1) !== null && firstFrames() > framesBefore, FIRST_FRAME_WAIT, 'the reloaded page\'s first frame');
  console.log(`web page test: the save held ${entries(1)} entries after the reload`);
  if (!(entries(1) > 0)) fail('the reloaded page started from an empty save');
  const reloaded = await probe(cdp);
  console.log(`web page test: before the reload levels ${beforeReload.levels} gold ${beforeReload.gold}; ` +
    `after it levels ${reloaded.levels} gold ${reloaded.gold}`);
  if (reloaded.levels.join() !== beforeReload.levels.join()) fail('the upgrade levels did not survive the reload');
  // Gold only grows while nothing is bought; the reloaded game may have earned a little more.
  if (BigInt(reloaded.gold) < BigInt(beforeReload.gold) || BigInt(reloaded.gold) === 0n)
    fail(`the gold did not survive the reload (${beforeReload.gold} before, ${reloaded.gold} after)`);

  if (desktopGame) {
    // The page's save is the desktop's store: its files, copied out, are a save the desktop
    // game reads (its export writes every entry of it).
    const saveDir = path.join(outDir, 'page-save');
    fs.rmSync(saveDir, { recursive: true, force: true });
    fs.mkdirSync(saveDir, { recursive: true });
    const files = await evaluate(cdp, `(() => {
      Module._siegeworks_save_now();
      const out = {};
      for (const name of FS.readdir('/save')) {
        if (!name.startsWith('prefs.db')) continue;
        const bytes = FS.readFile('/save/' + name);
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        out[name] = btoa(text);
      }
      return out;
    })()`);
    for (const [name, data] of Object.entries(files)) fs.writeFileSync(path.join(saveDir, name), Buffer.from(data, 'base64'));
    const exported = path.join(outDir, 'page-save.txt');
    try {
      const said = execFileSync(desktopGame, ['--export-save', exported, '--data-dir', saveDir], { encoding: 'utf8' });
      const count = Number((said.match(/\((\d+) entries\)/) || [])[1]);
      console.log(`web page test: the desktop game read the page's save: ${said.trim()}`);
      if (!(count >= entries(1))) fail(`the desktop game read ${count} entries of the page's save, the page had ${entries(1)}`);
    } catch (e) {
      fail(`the desktop game cannot read the page's save: ${e.stderr || e.message}`);
    }

    // The settings' "Export save" downloads the save; the desktop imports the file.
    const main = await waitFor(async () => { const p = await probe(cdp); return p.settings && p.settings.length && p; }, 10,
      'the main screen\'s settings button');
    await click(cdp, main, main.settings);
    const open = await waitFor(async () => { const p = await probe(cdp); return p.export && p.export.length && p; }, 10,
      'the settings with the save\'s buttons');
    await new Promise((ok) => setTimeout(ok, 600));
    await screenshot(cdp, 'web-settings.png');
    console.log(`web page test: the settings say: ${open.storage}`);
    if (!open.storage) fail('the settings say nothing of the browser keeping the save');
    const downloads = path.join(outDir, 'downloads');
    fs.rmSync(downloads, { recursive: true, force: true });
    fs.mkdirSync(downloads, { recursive: true });
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    await click(cdp, open, open.export);
    const fromPage = path.join(downloads, 'siegeworks-save.txt');
    await waitFor(() => fs.existsSync(fromPage) && fs.readFileSync(fromPage, 'utf8').includes('\nentries '), 10,
      'the export\'s download').catch((e) => fail(e.message));
    const desktopDir = path.join(outDir, 'desktop-save');
    fs.rmSync(desktopDir, { recursive: true, force: true });
    try {
      const said = execFileSync(desktopGame, ['--import-save', fromPage, '--data-dir', desktopDir], { encoding: 'utf8' });
      console.log(`web page test: the page's download imported on the desktop: ${said.trim()}`);
    } catch (e) {
      fail(`the page's download does not import on the desktop: ${e.stderr || e.message}`);
    }
    // A save the desktop game made itself, from a short run of its own (a new game saves fewer
    // records than the page's by now, so the page's count shows which save it runs on).
    const desktopOwn = path.join(outDir, 'desktop-own');
    fs.rmSync(desktopOwn, { recursive: true, force: true });
    execFileSync(desktopGame, ['--headless', '--seconds', '2', '--data-dir', desktopOwn], { stdio: 'ignore' });
    const fromDesktop = path.join(outDir, 'from-desktop.txt');
    execFileSync(desktopGame, ['--export-save', fromDesktop, '--data-dir', desktopOwn], { encoding: 'utf8' });
    const refused = await evaluate(cdp, `siegeworks.importSave('siegeworks-save 1\\nbroken').then(() => 'taken', (e) => e.message)`);
    if (!/refused/.test(refused)) fail(`a broken save text was not refused by the page: ${refused}`);
    // The settings' "Import save": the browser's file picker, given the desktop's export.
    const text = fs.readFileSync(fromDesktop, 'utf8');
    await cdp.send('Page.setInterceptFileChooserDialog', { enabled: true });
    const chooser = new Promise((ok) => cdp.on((msg) => { if (msg.method === 'Page.fileChooserOpened') ok(msg.params); }));
    const before = consoleLines.length;
    await click(cdp, await probe(cdp), (await probe(cdp)).import);
    const picker = await Promise.race([chooser, new Promise((ok) => setTimeout(() => ok(null), 10000))]);
    if (!picker) throw new Error('"Import save" opened no file picker');
    await cdp.send('DOM.setFileInputFiles', { files: [fromDesktop], backendNodeId: picker.backendNodeId });
    await waitFor(() => consoleLines.slice(before).some((l) => l.includes('the save holds')), FIRST_FRAME_WAIT,
      'the page reloaded on the imported save');
    const took = consoleLines.slice(before).find((l) => l.includes('the save holds'));
    const expected = Number(text.match(/^entries (\d+)$/m)[1]);
    console.log(`web page test: the desktop's export (${expected} entries) imported in the page: ${took}`);
    if (!consoleLines.slice(before).some((l) => l.includes('the save now holds the')))
      fail('the page did not say it took the imported save');
    if (!took.includes(`holds ${expected} entries`)) fail(`the page holds other than the desktop's ${expected} entries`);
  }
  const frameLine = consoleLines.find((l) => l.includes('[Window]'));
  if (frameLine) console.log(`web page test: ${frameLine}`);
  fs.writeFileSync(path.join(outDir, 'web-console.txt'), consoleLines.join('\n') + '\n');
  // The engine's log lives in the page's save folder; kept beside the picture for a look after.
  const log = await evaluate(cdp, `(() => { try { return FS.readFile('/save/siegeworks.log', { encoding: 'utf8' }); } catch (e) { return String(e); } })()`);
  fs.writeFileSync(path.join(outDir, 'web-siegeworks.log'), log);
} catch (e) {
  fail(e.message);
  // The page as it stood, to look at.
  if (cdp) await screenshot(cdp, 'web-failed.png').catch(() => {});
  // The browser's own complaints about the session bus it has no use for here are left out.
  const log = browserLog.split('\n').filter((l) => l && !l.includes('dbus'));
  if (log.length) console.error(log.slice(-20).join('\n'));
} finally {
  await cleanUp();
}
