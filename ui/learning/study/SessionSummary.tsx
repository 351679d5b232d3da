import { useEffect, useRef } from 'react';
import { Link } from 'react-router';
import { reloadPage } from '../../foundation/frame/pageLoad';
import { accuracy, LATIHAN, type SessionKind, type StudyMode } from './sessionStart';
import type { Tally } from './useStudySession';

interface Props {
  mode: StudyMode;
  kind: SessionKind;
  tally: Tally;
  back: string;
  fromCollection: boolean;
}

export function SessionSummary({ mode, kind, tally, back, fromCollection }: Props) {
  const heading = useRef<HTMLHeadingElement>(null);
  useEffect(() => heading.current?.focus(), []);
  const practice = mode === LATIHAN;
  const recall = kind === 'recall';
  return (
    <section className="panel session-summary" aria-labelledby="summary-title">
      <h1 id="summary-title" ref={heading} tabIndex={-1}>
        Sesi selesai
      </h1>
      <p className="muted">Progres sesi ini sudah disimpan.</p>
      <div className="summary-tiles">
        <div className="summary-tile tile-success">
          <strong>{tally.correct}</strong>
          <span>{practice ? 'Jawaban benar' : 'Ingat sendiri'}</span>
        </div>
        <div className="summary-tile tile-danger">
          <strong>{tally.wrong}</strong>
          <span>{practice ? 'Belum tepat' : 'Belum hafal'}</span>
        </div>
        <div className="summary-tile">
          <strong>{accuracy(tally.correct, tally.wrong)}%</strong>
          <span>Akurasi</span>
        </div>
        <div className="summary-tile">
          <strong>+{tally.xp}</strong>
          <span>XP</span>
        </div>
      </div>
      <div className="summary-actions">
        {kind === 'admin_qa' ? (
          <Link to="/admin/qa-study" className="btn">
            Kembali ke Form QA
          </Link>
        ) : (
          <>
            {/* The same address starts the next batch. */}
            <button type="button" className="primary" onClick={reloadPage}>
              {recall ? 'Lanjut recall' : 'Lanjut belajar'}
            </button>
            <Link to={back} className="btn">
              {recall ? 'Kembali ke mata pelajaran' : fromCollection ? 'Kembali ke koleksi' : 'Kembali ke daftar topik'}
            </Link>
          </>
        )}
      </div>
    </section>
  );
}
