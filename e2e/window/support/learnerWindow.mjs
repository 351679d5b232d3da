// The real window as a learner uses it: started through WebKitWebDriver on a private home,
// looked at by what is visible on screen, clicked and typed into with real input, closed by
// its frame's close button, and photographed after every step.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

import { childrenOf, commandOf, desktopBinary, isAlive, lumraWindow, processTree, waitFor } from "./desktop.mjs";
import { WebDriver } from "./webdriver.mjs";

export const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
// W3C key codes of the keys the screens answer to.
export const KEY = { enter: "\uE007", tab: "\uE004" };

// The first visible element matching `selector` whose text (or accessible name, or
// placeholder) is `text`: exactly, or by a regular expression given as [source, flags].
const FIND_SCRIPT = `
  const [selector, wanted] = arguments;
  const norm = (s) => (s ?? "").replace(/\\s+/g, " ").trim();
  const matches = wanted === null ? () => true
    : Array.isArray(wanted) ? ((re) => (s) => re.test(s))(new RegExp(wanted[0], wanted[1]))
    : (s) => s === wanted;
  const visible = (el) => {
    const box = el.getBoundingClientRect();
    return box.width > 0 && box.height > 0 && getComputedStyle(el).visibility !== "hidden";
  };
  for (const el of document.querySelectorAll(selector)) {
    if (!visible(el)) continue;
    const names = [el.innerText, el.getAttribute("aria-label"), el.getAttribute("placeholder")].map(norm);
    if (names.some((name) => name && matches(name))) return el;
    if (wanted === null) return el;
  }
  return null;`;

// The form field a <label> with this text names, or the one with this accessible name.
const FIELD_SCRIPT = `
  const norm = (s) => (s ?? "").replace(/\\s+/g, " ").trim();
  const shown = (field) => field && field.getBoundingClientRect().width > 0;
  for (const label of document.querySelectorAll("label")) {
    if (norm(label.textContent) !== arguments[0]) continue;
    const field = label.htmlFor ? document.getElementById(label.htmlFor) : label.querySelector("input, textarea, select");
    if (shown(field)) return field;
  }
  for (const field of document.querySelectorAll("input[aria-label], textarea[aria-label], select[aria-label]")) {
    if (norm(field.getAttribute("aria-label")) === arguments[0] && shown(field)) return field;
  }
  return null;`;

const asPattern = (wanted) => (wanted instanceof RegExp ? [wanted.source, wanted.flags] : wanted);

export class LearnerWindow {
  /**
   * Starts lumra-desktop through WebKitWebDriver with `home.env` and waits for its window.
   * `shots` is the folder the step screenshots go to; `counter` numbers them across restarts;
   * `binary` is the desktop build to run.
   */
  static async open(home, shots, counter = { n: 0 }, binary = desktopBinary) {
    const driver = await WebDriver.start(home.env);
    await driver.newSession(binary);
    await driver.setTimeouts(30000);
    const pid = childrenOf(driver.proc.pid).find((child) => commandOf(child) === binary);
    assert.ok(pid, "WebKitWebDriver started lumra-desktop");
    const windowId = await waitFor(() => lumraWindow(pid), { what: "the Lumra window" });
    const learner = new LearnerWindow(driver, pid, windowId, shots, counter);
    await learner.waitUntil("return document.readyState === 'complete'", "the start page");
    return learner;
  }

  constructor(driver, pid, windowId, shots, counter) {
    Object.assign(this, { driver, pid, windowId, shots, counter });
  }

  async waitUntil(script, what, { timeout = 30000, args = [] } = {}) {
    const deadline = Date.now() + timeout;
    let last;
    while (Date.now() < deadline) {
      try {
        last = await this.driver.execute(script, args);
        if (last) return last;
      } catch (error) {
        last = error;
      }
      await new Promise((r) => setTimeout(r, 150));
    }
    throw new Error(`timed out waiting for ${what} (last: ${last}); on screen: ${await this.visibleText()}`);
  }

  async visibleText() {
    const text = await this.driver.execute("return document.body ? document.body.innerText : ''").catch(() => "?");
    return JSON.stringify(String(text).replace(/\s+/g, " ").slice(0, 600));
  }

  /** Waits for a visible element by CSS selector and text (exact, or a RegExp); null: any text. */
  async find(selector, text = null, options = {}) {
    const ref = await this.waitUntil(FIND_SCRIPT, `${selector} ${text ?? ""}`, { ...options, args: [selector, asPattern(text)] });
    return ref[ELEMENT];
  }

  async isShown(selector, text = null) {
    return (await this.driver.execute(FIND_SCRIPT, [selector, asPattern(text)])) !== null;
  }

  async text(selector) {
    const id = await this.find(selector);
    return this.driver.request("GET", this.driver.s(`/element/${id}/text`));
  }

  /** A real click (the driver scrolls the element into view and presses the pointer on it). */
  async click(selector, text = null) {
    const id = await this.find(selector, text);
    // The frame's status bar covers the page's bottom edge; the driver only scrolls an element
    // until it touches that edge, so it is brought to the middle first, as a learner scrolls.
    await this.driver.execute("arguments[0].scrollIntoView({ block: 'center' })", [{ [ELEMENT]: id }]);
    await this.driver.request("POST", this.driver.s(`/element/${id}/click`), {});
  }

  /** Types into the field its label names, as keystrokes. */
  async fill(label, value) {
    const ref = await this.waitUntil(FIELD_SCRIPT, `the field "${label}"`, { args: [label] });
    const id = ref[ELEMENT];
    await this.driver.execute("arguments[0].scrollIntoView({ block: 'center' })", [ref]);
    await this.driver.request("POST", this.driver.s(`/element/${id}/clear`), {});
    await this.driver.request("POST", this.driver.s(`/element/${id}/value`), { text: value });
  }

  /** Ticks the checkbox or radio button its label or accessible name names, with a real click. */
  async check(label) {
    const ref = await this.waitUntil(FIELD_SCRIPT, `the choice "${label}"`, { args: [label] });
    await this.driver.execute("arguments[0].scrollIntoView({ block: 'center' })", [ref]);
    await this.driver.request("POST", this.driver.s(`/element/${ref[ELEMENT]}/click`), {});
  }

  /** One key pressed and released, sent as real input to the focused element. */
  async press(key) {
    await this.driver.request("POST", this.driver.s("/actions"), {
      actions: [{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value: key }, { type: "keyUp", value: key }] }],
    });
  }

  route() {
    return this.driver.execute("return location.hash");
  }

  /** A PNG of the whole window, as the learner sees it, numbered in the order of the steps. */
  shot(name) {
    fs.mkdirSync(this.shots, { recursive: true });
    this.counter.n += 1;
    const file = path.join(this.shots, `${String(this.counter.n).padStart(2, "0")}-${name}.png`);
    const taken = spawnSync("import", ["-window", this.windowId, file]);
    assert.equal(taken.status, 0, `screenshot ${name}: ${taken.stderr}`);
    return file;
  }

  /** Closes the window with its frame's close button and waits until every process is gone. */
  async quit() {
    const tree = processTree(this.pid);
    execFileSync(process.env.LUMRA_CLOSE_WINDOW_BIN, [this.windowId]);
    await waitFor(() => tree.every((pid) => !isAlive(pid)), { timeout: 15000, what: "the program to end" });
    this.driver.session = null;  // it ended with the program
    await this.driver.stop();
  }

  /** For after(): ends whatever is still running. */
  async abandon() {
    await this.driver.stop().catch(() => {});
    if (isAlive(this.pid)) process.kill(this.pid, "SIGTERM");
  }
}
