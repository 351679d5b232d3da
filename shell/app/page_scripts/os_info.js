// Tells the page which system it runs on, read by the shell at start; frozen, so page code can
// read it but never change what another part of the page sees.
(() => {
  const info = Object.freeze(__LUMRA_OS_INFO__);
  Object.defineProperty(window, "__LUMRA_OS__", { value: info, enumerable: false, writable: false, configurable: false });
})();
