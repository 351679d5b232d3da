// The page's command bridge: window.__LUMRA_IPC__.invoke(cmd, args) posts
// {key, cmd, args} to the `lumra` message handler and unwraps its {ok} / {err} reply.
// The key lives only in this closure; the handler is taken before any page script can replace
// window.webkit. Rejections stay the bare values the native side sent.
//
// api_request goes by POST to the origin's command path instead: a message becomes a JavaScript
// value on the window's main thread, and a body of megabytes as an array of numbers would hold
// the window up for a second. There the call's JSON travels as bytes, followed, when the body is
// a valid byte array, by a NUL and the body's raw bytes (the JSON then carries `body: []`); the
// answer comes back the same way and is turned back into the record the page expects. A frame
// over a mebibyte goes in pieces of one, one after the other
// ("upload=<id>&part=<n>&last=<0|1>&total=<bytes>", the total so the joined frame is allocated once):
// WebKit copies each POST body on the main thread into fresh memory, and piece by piece it
// reuses the same memory, a quarter of the cost of one large body.
(() => {
  const key = __LUMRA_INVOCATION_KEY__;
  const handler = window.webkit.messageHandlers.lumra;
  const post = handler.postMessage.bind(handler);
  const send = window.fetch.bind(window);
  const commandUrl = new URL("/__ipc", window.location.href).href;
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const hasOwn = Object.prototype.hasOwnProperty;
  const isEnumerableOwn = Object.prototype.propertyIsEnumerable;
  const text = (error) => String(error && error.message ? error.message : error);
  const PIECE_BYTES = 1 << 20;
  // Uploads of this page are told apart by a counter; the page's own random part keeps them
  // apart from what an earlier page left half-sent.
  const page = Array.from(window.crypto.getRandomValues(new Uint8Array(8)), (b) => b.toString(16).padStart(2, "0")).join("");
  let uploads = 0;

  const isByteArray = (value) => {
    if (!Array.isArray(value)) return false;
    for (let i = 0; i < value.length; ++i) {
      const byte = value[i];
      if (typeof byte !== "number" || !Number.isInteger(byte) || byte < 0 || byte > 255) return false;
    }
    return true;
  };

  // Anything else (a missing or malformed body, the array form) goes as plain JSON, so the
  // native side refuses it with the same words as ever.
  const frameOf = (args) => {
    const request = args !== null && typeof args === "object" ? args.request : undefined;
    const body = request !== null && typeof request === "object" && !Array.isArray(request) &&
      isEnumerableOwn.call(request, "body") ? request.body : undefined;
    if (!isByteArray(body)) return encoder.encode(JSON.stringify({ key, cmd: "api_request", args }));
    const head = encoder.encode(JSON.stringify({ key, cmd: "api_request", args }, function (name, value) {
      return this === request && name === "body" ? [] : value;
    }));
    const frame = new Uint8Array(head.length + 1 + body.length);
    frame.set(head);
    frame.set(body, head.length + 1);
    return frame;
  };

  const replyOf = (bytes) => {
    const nul = bytes.indexOf(0);
    const reply = JSON.parse(decoder.decode(nul < 0 ? bytes : bytes.subarray(0, nul)));
    if (nul >= 0 && reply !== null && typeof reply === "object" && reply.ok !== null && typeof reply.ok === "object")
      reply.ok.body = Array.from(bytes.subarray(nul + 1));
    return reply;
  };

  const postFrame = async (frame) => {
    const answerOf = async (response) => new Uint8Array(await response.arrayBuffer());
    if (frame.length <= PIECE_BYTES)
      return replyOf(await answerOf(await send(commandUrl, { method: "POST", body: frame, cache: "no-store" })));
    const upload = `${page}-${++uploads}`;
    for (let part = 0, at = 0; ; ++part, at += PIECE_BYTES) {
      const last = at + PIECE_BYTES >= frame.length;
      const url = `${commandUrl}?upload=${upload}&part=${part}&last=${last ? 1 : 0}&total=${frame.length}`;
      const answer = await answerOf(await send(url, { method: "POST", body: frame.subarray(at, at + PIECE_BYTES), cache: "no-store" }));
      // A piece before the last is answered with nothing, unless the native side refused it.
      if (last || answer.length > 0) return replyOf(answer);
    }
  };

  const unwrap = (reply) => {
    if (reply !== null && typeof reply === "object" && hasOwn.call(reply, "ok")) return reply.ok;
    throw reply !== null && typeof reply === "object" && hasOwn.call(reply, "err") ? reply.err : reply;
  };

  const invoke = (cmd, args = {}, options) => {
    void options;
    let sent;
    try {
      sent = cmd === "api_request" ? postFrame(frameOf(args)) : post({ key, cmd, args });
    } catch (error) {
      return Promise.reject(text(error));
    }
    return Promise.resolve(sent).then(unwrap, (error) => {
      throw text(error);
    });
  };
  Object.defineProperty(window, "__LUMRA_IPC__", {
    value: Object.freeze({ invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
