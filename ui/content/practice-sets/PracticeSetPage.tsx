// A practice set as an article: the method, the usual mistakes, the forty questions with an
// explanation each that the reader opens on demand, a short FAQ and the other sets. Nothing is
// fetched but the images, and nothing is kept but which explanations are open.
import { Lightbulb, TriangleAlert } from 'lucide-react';
import { Link, useParams } from 'react-router';
import { Breadcrumb } from '../../learning/navigation/Breadcrumb';
import { ArticleImage } from '../ArticleImage';
import { practiceSetPath, type PracticeQuestion, type PracticeSet } from '../formats';
import { ArticleNotFound } from '../articles/ArticleNotFound';
import { findPracticeSet } from '../articles/registry';
import { practiceSetSummaries } from './summaries';

const RELATED_COUNT = 4;

export function PracticeSetPage() {
  const { slug = '' } = useParams();
  const set = findPracticeSet(slug);
  if (!set) return <ArticleNotFound />;
  return <PracticeSetArticle set={set} />;
}

function PracticeSetArticle({ set }: { set: PracticeSet }) {
  const related = practiceSetSummaries.filter((other) => other.slug !== set.slug).slice(0, RELATED_COUNT);
  return (
    <article className="artikel">
      <Breadcrumb
        items={[
          { label: 'Artikel', path: '/artikel' },
          { label: 'Psikotes', path: '/artikel/psikotes' },
          { label: 'Kemampuan Spasial', path: '/artikel/psikotes/spasial' },
          { label: set.nama },
        ]}
      />
      <header className="artikel-header">
        <p className="artikel-kicker">Psikotes Kemampuan Spasial</p>
        <h1>{set.h1}</h1>
        <p className="lede">{set.intro}</p>
        <p className="artikel-meta">
          {`${set.jumlahSoal} soal berpembahasan · tingkat kesulitan ${set.tingkatMin}–${set.tingkatMaks}`}
        </p>
      </header>

      <section className="artikel-bagian" aria-labelledby="cara-mengerjakan">
        <h2 id="cara-mengerjakan">
          <Lightbulb size={20} aria-hidden="true" /> Cara mengerjakannya
        </h2>
        <ol>
          {set.metode.map((step) => (
            <li key={step}>{step}</li>
          ))}
        </ol>
      </section>

      <section className="artikel-bagian" aria-labelledby="kesalahan-umum">
        <h2 id="kesalahan-umum">
          <TriangleAlert size={20} aria-hidden="true" /> Kesalahan yang sering terjadi
        </h2>
        <ul>
          {set.kesalahanUmum.map((mistake) => (
            <li key={mistake}>{mistake}</li>
          ))}
        </ul>
      </section>

      <section className="artikel-bagian" aria-labelledby="latihan-soal">
        <h2 id="latihan-soal">Latihan soal dan pembahasannya</h2>
        <p>
          {`Seluruh ${set.jumlahSoal} soal berikut diambil dari bank soal Lumra, lengkap dengan pembahasan yang sama persis dengan yang Anda temui saat berlatih. Kerjakan dulu, baru buka pembahasannya.`}
        </p>
        <ol className="artikel-soal">
          {set.soal.map((question) => (
            <QuestionItem key={question.nomor} question={question} />
          ))}
        </ol>
      </section>

      <section className="artikel-cta" aria-labelledby="ajakan-berlatih">
        <h2 id="ajakan-berlatih">Latih dengan soal yang menyesuaikan kemampuan Anda</h2>
        <p>
          Membaca pembahasan membantu memahami caranya, tetapi kecepatan hanya terbentuk lewat latihan berulang. Lumra
          memilihkan soal berikutnya berdasarkan jawaban, akurasi, dan waktu pengerjaan Anda — jenis soal yang paling
          sering salah akan lebih sering muncul.
        </p>
        <Link className="btn primary" to="/psikotes">
          Lihat semua materi psikotes
        </Link>
      </section>

      <section className="artikel-bagian" aria-labelledby="tanya-jawab">
        <h2 id="tanya-jawab">Pertanyaan yang sering diajukan</h2>
        <dl className="artikel-faq">
          {set.faq.map((entry) => (
            <div key={entry.tanya}>
              <dt>{entry.tanya}</dt>
              <dd>{entry.jawab}</dd>
            </div>
          ))}
        </dl>
      </section>

      <section className="artikel-bagian" aria-labelledby="artikel-lainnya">
        <h2 id="artikel-lainnya">Artikel spasial lainnya</h2>
        <ul>
          {related.map((other) => (
            <li key={other.slug}>
              <Link to={practiceSetPath(other.slug)}>{other.nama}</Link>
            </li>
          ))}
        </ul>
      </section>
    </article>
  );
}

// Options are shown, not chosen: the reader answers in their head and opens the explanation.
function QuestionItem({ question }: { question: PracticeQuestion }) {
  return (
    <li id={`soal-${question.nomor}`} className="artikel-soal-item">
      <p>{question.pertanyaan}</p>
      <ArticleImage src={question.gambarSoal} alt={question.altSoal} />
      <ul className="artikel-pilihan" aria-label="Pilihan jawaban">
        {question.pilihan.map((option) => (
          <li key={option.label}>
            <strong>{option.label}</strong> {option.teks}
          </li>
        ))}
      </ul>
      <details className="artikel-pembahasan">
        <summary>Lihat pembahasan</summary>
        <p>
          Jawaban: <span className="artikel-jawaban">{question.jawaban}</span>
        </p>
        <p>{question.pembahasan}</p>
        <ArticleImage src={question.gambarPembahasan} alt={question.altPembahasan} />
      </details>
    </li>
  );
}
