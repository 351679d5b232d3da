import { X } from 'lucide-react';
import { useEffect, useRef } from 'react';
import { cycleFocus } from './focusCycle';
import { CONTENT_PAGES, finderMatches, PRIMARY_NAV, SECONDARY_NAV, type NavItem } from './navigation';

interface Props {
  query: string;
  selection: number;
  onQueryChange(query: string): void;
  onSelectionChange(selection: number): void;
  onOpen(item: NavItem): void;
  onClose(): void;
}

const ALL_ITEMS = [...PRIMARY_NAV, ...SECONDARY_NAV];

/** The navigation items matching the query, then the reading pages (too many to list unasked). */
export function finderItems(query: string): NavItem[] {
  const pages = query === '' ? [] : CONTENT_PAGES;
  return [...ALL_ITEMS, ...pages].filter((item) => finderMatches(item.label, query));
}

/** A modal list of the app's pages, filtered as the user types. */
export function PageFinder({ query, selection, onQueryChange, onSelectionChange, onOpen, onClose }: Props) {
  const field = useRef<HTMLInputElement>(null);
  const shown = finderItems(query);

  useEffect(() => {
    field.current?.focus();
  }, []);

  function move(step: number) {
    onSelectionChange(shown.length === 0 ? 0 : (selection + step + shown.length) % shown.length);
    field.current?.focus();
  }

  return (
    <div className="desktop-command-backdrop" onMouseDown={(event) => event.target === event.currentTarget && onClose()}>
      <div
        className="desktop-command"
        role="dialog"
        aria-modal="true"
        aria-labelledby="finder-judul"
        onKeyDown={(event) => {
          if (event.key === 'ArrowDown') {
            event.preventDefault();
            move(1);
          } else if (event.key === 'ArrowUp') {
            event.preventDefault();
            move(-1);
          } else if (event.key === 'Escape') {
            event.preventDefault();
            onClose();
          } else {
            cycleFocus(event);
          }
        }}
      >
        <div className="desktop-command-head">
          <h2 id="finder-judul">Buka halaman</h2>
          <button type="button" className="desktop-icon-button" aria-label="Tutup pencarian" onClick={onClose}>
            <X size={18} aria-hidden="true" />
          </button>
        </div>
        <input
          ref={field}
          type="search"
          aria-label="Cari halaman"
          role="combobox"
          aria-expanded="true"
          aria-controls="finder-list"
          aria-autocomplete="list"
          aria-activedescendant={shown[selection] ? `finder-item-${selection}` : undefined}
          placeholder="Ketik nama halaman…"
          value={query}
          onChange={(event) => {
            onQueryChange(event.target.value);
            onSelectionChange(0);
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault();
              const item = shown[selection];
              if (item) onOpen(item);
            }
          }}
        />
        <ul id="finder-list" className="desktop-command-list" role="listbox" aria-label="Halaman">
          {shown.length === 0 && <li className="desktop-command-empty">Halaman tidak ditemukan. Coba kata lain.</li>}
          {shown.map((item, index) => {
            const Icon = item.icon;
            return (
              // The field keeps the focus and names the selected option; an option is picked by
              // Enter in the field or by a click, so it holds no button of its own.
              <li key={item.route} id={`finder-item-${index}`} role="option" aria-selected={index === selection}
                className={index === selection ? 'selected' : undefined} onClick={() => onOpen(item)}>
                <Icon size={18} aria-hidden="true" />
                <span>{item.label}</span>
              </li>
            );
          })}
        </ul>
        <p className="desktop-command-hint">
          <span><kbd>↑ ↓</kbd> Pilih</span>
          <span><kbd>Enter</kbd> Buka</span>
          <span><kbd>Esc</kbd> Tutup</span>
        </p>
      </div>
    </div>
  );
}
