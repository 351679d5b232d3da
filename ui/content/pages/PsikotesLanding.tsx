import { Brain, CircleCheck, Clock, Target, Zap } from 'lucide-react';
import { Link } from 'react-router';
import { guidePath } from '../formats';
import { PREPARATION_GUIDES } from './preparationGuides';
import { CardGrid, ContentPage, FaqList, HighlightPanel, Hero, LinkRow, Section, SubjectCard, WhyList } from './PageParts';

const PATH = '/psikotes';

export function PsikotesLanding() {
  return (
    <ContentPage breadcrumb={[{ label: 'Psikotes', path: PATH }]} relatedTo={PATH}>
      <Hero
        badge="Katalog Psikotes Adaptif"
        title="Latihan Soal Psikotes Online Adaptif & Pembahasan"
        lede="Kuasai tes psikotes kerja, CPNS, dan BUMN dengan sistem latihan adaptif. Lumra menganalisis akurasi dan kecepatan Anda untuk memilih soal yang paling efektif melatih kelemahan Anda."
      />

      <Section
        title="Kategori Soal Psikotes yang Diuji"
        intro="Setiap kategori dilengkapi pengelompokan family soal dan sistem adaptif:"
      >
        <CardGrid columns={2}>
          <SubjectCard icon={Brain} title="Psikotes Verbal" to="/psikotes/verbal">
            <p>Melatih kemampuan bahasa dan pemahaman hubungan kata melalui soal sinonim, antonim, analogi kata, dan pemahaman wacana.</p>
          </SubjectCard>
          <SubjectCard icon={Zap} title="Psikotes Numerik & Deret Angka" to="/psikotes/numerik">
            <p>Melatih kecepatan pola hitung melalui deret angka, aritmatika cepat, dan logika matematika dasar untuk seleksi kerja.</p>
          </SubjectCard>
          <SubjectCard icon={Target} title="Psikotes Logika & Silogisme" to="/psikotes/logika">
            <p>Menilai kemampuan penarikan kesimpulan rasional, pernyataan implikasi, dan logika posisi secara terstruktur.</p>
          </SubjectCard>
          {/* Spatial practice lives in the article sets, not in a topic page of its own. */}
          <SubjectCard icon={Clock} title="Psikotes Spasial & Gambar" to="/artikel/psikotes/spasial">
            <p>Melatih visualisasi spasial, rotasi 3D, pencerminan objek, dan kelanjutan pola gambar dengan pengukur waktu nyata.</p>
          </SubjectCard>
        </CardGrid>
      </Section>

      <HighlightPanel title="Mengapa Berlatih Psikotes di Lumra?">
        <WhyList
          items={[
            {
              icon: CircleCheck,
              lead: 'Algoritme Adaptif Kelemahan:',
              text: 'Soal tidak diacak mentah, melainkan memprioritaskan jenis soal yang akurasinya paling rendah.',
            },
            {
              icon: CircleCheck,
              lead: 'Analisis Waktu Pengerjaan:',
              text: 'Menemukan soal yang Anda jawab benar tetapi memakan waktu terlalu lama.',
            },
            {
              icon: CircleCheck,
              lead: 'Pembahasan Terstruktur:',
              text: 'Setiap soal menyertakan kunci jawaban dan penjelasan langkah demi langkah.',
            },
          ]}
        />
      </HighlightPanel>

      <Section
        title="Panduan Persiapan Psikotes"
        intro="Bacaan untuk memahami tes yang akan Anda hadapi sebelum mulai berlatih:"
      >
        <ul className="guide-list">
          {PREPARATION_GUIDES.map((guide) => (
            <li key={guide.slug}>
              <Link to={guidePath(guide.slug)}>{guide.title}</Link>
            </li>
          ))}
        </ul>
        <p>
          <LinkRow
            links={[
              { label: 'Semua panduan persiapan', path: '/artikel/psikotes/panduan' },
              { label: 'Panduan soal spasial per jenis, lengkap dengan latihan', path: '/artikel/psikotes/spasial' },
            ]}
          />
        </p>
      </Section>

      <Section title="Pertanyaan Umum (FAQ) Psikotes">
        <FaqList
          entries={[
            {
              q: 'Apa itu latihan psikotes adaptif di Lumra?',
              a: 'Latihan psikotes adaptif di Lumra secara otomatis mendeteksi jenis soal yang paling sering Anda jawab salah atau membutuhkan waktu pengerjaan paling lama, lalu memprioritaskan soal-soal sejenis untuk dilatih kembali.',
            },
            {
              q: 'Kategori psikotes apa saja yang tersedia?',
              a: 'Lumra menyediakan latihan psikotes verbal (sinonim, antonim, analogi), psikotes numerik (deret angka, aritmatika), psikotes logika (penalaran silogisme), dan psikotes spasial.',
            },
          ]}
        />
      </Section>
    </ContentPage>
  );
}
