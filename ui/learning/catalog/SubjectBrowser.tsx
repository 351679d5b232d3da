import { LayoutGrid, List, Search } from 'lucide-react';
import { useState } from 'react';
import { Link } from 'react-router';
import type { User } from '../../foundation/auth/AuthProvider';
import { SubjectIcon } from './SubjectIcon';
import { filterSubjects, subjectLink, subjectMeta, type Subject } from './subjects';

interface Props {
  subjects: Subject[];
  user: User | null;
  compact?: boolean;
}

/** The subjects as links, with search and a grid or list view unless compact. */
export function SubjectBrowser({ subjects, user, compact = false }: Props) {
  const [search, setSearch] = useState('');
  const [listView, setListView] = useState(false);
  const shown = compact ? subjects : filterSubjects(subjects, search);

  return (
    <div className="subject-browser">
      {!compact && (
        <div className="subject-toolbar">
          <label className="subject-search">
            <Search size={16} aria-hidden="true" />
            <input
              type="search"
              aria-label="Cari pelajaran"
              placeholder="Cari nama atau deskripsi pelajaran…"
              value={search}
              onChange={(event) => setSearch(event.target.value)}
            />
          </label>
          <span className="subject-count" aria-live="polite">
            {shown.length} pelajaran
          </span>
          <div className="view-switch" role="group" aria-label="Tampilan katalog">
            <button type="button" aria-pressed={!listView} aria-label="Tampilan kartu" title="Tampilan kartu"
              onClick={() => setListView(false)}>
              <LayoutGrid size={16} aria-hidden="true" />
            </button>
            <button type="button" aria-pressed={listView} aria-label="Tampilan daftar" title="Tampilan daftar"
              onClick={() => setListView(true)}>
              <List size={16} aria-hidden="true" />
            </button>
          </div>
        </div>
      )}
      {shown.length === 0 ? (
        <div className="empty-state">
          {search !== '' && !compact ? (
            <>
              <h3>Pelajaran tidak ditemukan</h3>
              <p className="muted">Coba kata lain atau hapus pencarian.</p>
              <button type="button" onClick={() => setSearch('')}>
                Hapus pencarian
              </button>
            </>
          ) : (
            <>
              <h3>Belum ada pelajaran tersedia</h3>
              <p className="muted">Katalog akan tampil ketika materi tersedia dari server.</p>
            </>
          )}
        </div>
      ) : (
        <div className={listView && !compact ? 'desktop-subjects desktop-subjects-list' : 'desktop-subjects'}>
          {shown.map((subject) => (
            <Link key={subject.id} to={subjectLink(subject, user)} className="desktop-subject">
              <SubjectIcon name={subject.name} />
              <span className="desktop-subject-body">
                <strong className="desktop-subject-name">{subject.name}</strong>
                <span className="desktop-subject-description">
                  {subject.description || 'Jelajahi topik dan mulai sesi belajar.'}
                </span>
                <span className="desktop-subject-meta">
                  {subjectMeta(subject, user).map((part) => (
                    <span key={part}>{part}</span>
                  ))}
                </span>
              </span>
            </Link>
          ))}
        </div>
      )}
    </div>
  );
}
