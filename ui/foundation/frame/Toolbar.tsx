import { ArrowLeft, ChevronRight, Columns2, Maximize2, PanelLeftClose, PanelLeftOpen, Search } from 'lucide-react';
import type { RefObject } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { pageTitle } from './navigation';

interface Props {
  collapsed: boolean;
  onToggleCollapsed(): void;
  focusMode: boolean;
  onToggleFocusMode(): void;
  onOpenFinder(): void;
  finderButton: RefObject<HTMLButtonElement | null>;
}

function historyIndex(): number | undefined {
  const idx = (window.history.state as { idx?: unknown } | null)?.idx;
  return typeof idx === 'number' ? idx : undefined;
}

export function Toolbar({ collapsed, onToggleCollapsed, focusMode, onToggleFocusMode, onOpenFinder, finderButton }: Props) {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const index = historyIndex();
  const canGoBack = index !== undefined && index > 0;
  return (
    <header className="desktop-toolbar">
      <button type="button" className="desktop-icon-button" aria-label={collapsed ? 'Perluas sidebar' : 'Ringkas sidebar'}
        aria-expanded={!collapsed} onClick={onToggleCollapsed}>
        {collapsed ? <PanelLeftOpen size={18} aria-hidden="true" /> : <PanelLeftClose size={18} aria-hidden="true" />}
      </button>
      <button type="button" className="desktop-icon-button" aria-label="Kembali" disabled={pathname === '/' && !canGoBack}
        onClick={() => (canGoBack ? navigate(-1) : navigate('/'))}>
        <ArrowLeft size={18} aria-hidden="true" />
      </button>
      <div className="desktop-breadcrumb">
        <span>Ruang belajar</span>
        <ChevronRight size={14} aria-hidden="true" />
        <strong>{pageTitle(pathname)}</strong>
      </div>
      <div className="desktop-toolbar-end">
        {pathname === '/study' && (
          <button type="button" className="desktop-tool-button" aria-pressed={focusMode} onClick={onToggleFocusMode}>
            {focusMode ? <Columns2 size={16} aria-hidden="true" /> : <Maximize2 size={16} aria-hidden="true" />}
            <span>{focusMode ? 'Tampilkan navigasi' : 'Mode fokus'}</span>
          </button>
        )}
        <button type="button" ref={finderButton} className="desktop-finder-button" aria-label="Temukan halaman"
          onClick={onOpenFinder}>
          <Search size={16} aria-hidden="true" />
          <span className="desktop-finder-text">Temukan halaman…</span>
          <kbd className="desktop-finder-text">Ctrl K</kbd>
        </button>
      </div>
    </header>
  );
}
