import { useEffect, useRef, useState, type ReactNode } from 'react';
import { useLocation } from 'react-router';
import { openExternalLink } from '../signin/openExternalLink';
import { outsideAddress } from './outsideLink';
import { CONFIRM_EVENT, type ConfirmDetail } from './confirmAction';
import { cycleFocus } from './focusCycle';
import { rewriteMediaAddresses } from './mediaAddresses';

const LINK_FAILED = 'Tautan belum dapat dibuka.';

/**
 * Page-wide services below the router: the confirmation dialog, outside links
 * sent to the system browser, and media addresses pinned to the service.
 */
export function FrameServices({ children }: { children: ReactNode }) {
  const [request, setRequest] = useState<ConfirmDetail | null>(null);
  const current = useRef<ConfirmDetail | null>(null);
  const cancelButton = useRef<HTMLButtonElement>(null);
  const { pathname, search } = useLocation();

  // Only one request is open at a time: a newer one answers the older with "no".
  function show(next: ConfirmDetail | null) {
    const previous = current.current;
    current.current = next;
    previous?.resolve?.(false);
    setRequest(next);
  }

  function answer(yes: boolean) {
    const open = current.current;
    current.current = null;
    setRequest(null);
    open?.resolve?.(yes);
  }

  useEffect(() => {
    function onConfirm(event: Event) {
      const detail = (event as CustomEvent<ConfirmDetail>).detail;
      show({ message: String(detail?.message ?? ''), resolve: detail?.resolve });
    }
    window.addEventListener(CONFIRM_EVENT, onConfirm);
    return () => {
      window.removeEventListener(CONFIRM_EVENT, onConfirm);
      const open = current.current;
      current.current = null;
      open?.resolve?.(false);
    };
  }, []);

  useEffect(() => {
    if (request) cancelButton.current?.focus();
  }, [request]);

  // Outside links never open inside the window; capture phase, so screens cannot forget it.
  useEffect(() => {
    function onClick(event: MouseEvent) {
      const target = event.target instanceof Element ? event.target : null;
      const anchor = target?.closest('a[href]') as HTMLAnchorElement | null;
      const address = anchor ? outsideAddress(anchor.href) : null;
      if (!address) return;
      event.preventDefault();
      openExternalLink(address).catch(() => show({ message: LINK_FAILED }));
    }
    document.addEventListener('click', onClick, true);
    return () => document.removeEventListener('click', onClick, true);
  }, []);

  useEffect(() => {
    const observer = new MutationObserver(() => rewriteMediaAddresses(document.body));
    observer.observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ['src'] });
    return () => observer.disconnect();
  }, []);

  useEffect(() => {
    window.scrollTo({ top: 0, left: 0, behavior: 'instant' });
    rewriteMediaAddresses(document.body);
  }, [pathname, search]);

  return (
    <>
      {children}
      {request && (
        <div className="desktop-modal-backdrop">
          <div
            className="desktop-modal"
            role="alertdialog"
            aria-modal="true"
            aria-labelledby="konfirmasi-judul"
            aria-describedby="konfirmasi-pesan"
            onKeyDown={(event) => {
              if (event.key === 'Escape') {
                event.preventDefault();
                answer(false);
              } else {
                cycleFocus(event);
              }
            }}
          >
            <h2 id="konfirmasi-judul">Konfirmasi</h2>
            <p id="konfirmasi-pesan">{request.message}</p>
            <div className="desktop-modal-actions">
              <button type="button" ref={cancelButton} onClick={() => answer(false)}>
                Batal
              </button>
              <button type="button" className="primary" onClick={() => answer(true)}>
                Lanjutkan
              </button>
            </div>
          </div>
        </div>
      )}
    </>
  );
}
