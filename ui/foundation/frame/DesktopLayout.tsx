import { Suspense, useEffect, useRef, useState } from 'react';
import { Outlet, useLocation, useNavigate } from 'react-router';
import { FullPageLoader } from './FullPageLoader';
import { reloadPage } from './pageLoad';
import { useRequiredAuth } from '../auth/AuthProvider';
import { PageFinder } from './PageFinder';
import { PRIMARY_NAV, type NavItem } from './navigation';
import { Sidebar } from './Sidebar';
import { StatusBar } from './StatusBar';
import { Toolbar } from './Toolbar';
import { useOnline } from './useOnline';
import { useSidebarCollapsed } from './useSidebarCollapsed';

function isEditable(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return ['INPUT', 'TEXTAREA', 'SELECT'].includes(target.tagName) || target.getAttribute('contenteditable') === 'true';
}

/** The desktop frame: sidebar, toolbar, workspace with the current screen, status bar and page finder. */
export function DesktopLayout() {
  const { pathname, search } = useLocation();
  const navigate = useNavigate();
  const { startupError } = useRequiredAuth();
  const [collapsed, setCollapsed] = useSidebarCollapsed();
  const online = useOnline();
  const [focusMode, setFocusMode] = useState(false);
  const [finderOpen, setFinderOpen] = useState(false);
  const [query, setQuery] = useState('');
  const [selection, setSelection] = useState(0);
  const workspace = useRef<HTMLElement>(null);
  const finderButton = useRef<HTMLButtonElement>(null);
  const studying = pathname === '/study';

  const firstPage = useRef(true);
  useEffect(() => {
    workspace.current?.scrollTo?.({ top: 0, left: 0 });
    setFocusMode(false);
    setFinderOpen(false);
    // A new page is read from its start, not from the sidebar link that led there, nor from nowhere
    // when the focused control went away with the old page. A screen that placed the focus itself
    // (a form's first field) keeps it, and so does the finder button, which the finder gives it back to.
    const active = document.activeElement;
    const lost = !active || active === document.body || active.closest('.desktop-sidebar') !== null;
    if (firstPage.current) firstPage.current = false;
    else if (lost) workspace.current?.focus({ preventScroll: true });
  }, [pathname, search]);

  function openFinder() {
    setQuery('');
    setSelection(0);
    setFinderOpen(true);
  }

  function closeFinder() {
    setFinderOpen(false);
    finderButton.current?.focus();
  }

  function openItem(item: NavItem) {
    closeFinder();
    navigate(item.route);
  }

  useEffect(() => {
    function onKey(event: KeyboardEvent) {
      const command = event.ctrlKey || event.metaKey;
      if (!command) return;
      // Behind an open dialog the frame's shortcuts are asleep; the finder's own Ctrl+K still closes it.
      if (!finderOpen && document.querySelector('[aria-modal="true"]')) return;
      if (event.key.toLowerCase() === 'k') {
        // Works even while typing: the finder is the way out of any field.
        event.preventDefault();
        if (finderOpen) closeFinder();
        else openFinder();
        return;
      }
      if (event.altKey || isEditable(event.target)) return;
      const item = PRIMARY_NAV.find((nav) => nav.shortcut === event.key);
      if (item) {
        event.preventDefault();
        navigate(item.route);
      }
    }
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  });

  const frameClasses = ['desktop-frame', collapsed && 'is-collapsed', focusMode && studying && 'is-focus'].filter(Boolean);
  return (
    <div className={frameClasses.join(' ')}>
      <a
        href="#workspace-content"
        className="desktop-skip"
        onClick={(event) => {
          event.preventDefault();
          workspace.current?.focus();
        }}
      >
        Lewati navigasi
      </a>
      <Sidebar />
      <Toolbar
        collapsed={collapsed}
        onToggleCollapsed={() => setCollapsed(!collapsed)}
        focusMode={focusMode}
        onToggleFocusMode={() => setFocusMode(!focusMode)}
        onOpenFinder={openFinder}
        finderButton={finderButton}
      />
      <main id="workspace-content" ref={workspace} tabIndex={-1}
        className={studying ? 'desktop-workspace desktop-study-workspace' : 'desktop-workspace'}>
        <div className="desktop-page">
          {startupError && (
            <div className="desktop-banner desktop-banner-error" role="alert">
              <span>{startupError}</span>
              <button type="button" onClick={reloadPage}>
                Muat ulang
              </button>
            </div>
          )}
          {!online && (
            <div className="desktop-banner desktop-banner-offline" role="status">
              Anda sedang offline. Sambungkan kembali untuk memuat materi dan menyimpan jawaban.
            </div>
          )}
          <Suspense fallback={<FullPageLoader />}>
            <Outlet />
          </Suspense>
        </div>
      </main>
      <StatusBar online={online} studying={studying} />
      {finderOpen && (
        <PageFinder
          query={query}
          selection={selection}
          onQueryChange={setQuery}
          onSelectionChange={setSelection}
          onOpen={openItem}
          onClose={closeFinder}
        />
      )}
    </div>
  );
}
