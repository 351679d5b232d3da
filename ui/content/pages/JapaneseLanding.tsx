import { BookOpen, CircleCheck, Languages, Layers, Repeat } from 'lucide-react';
import { CardGrid, ContentPage, FaqList, HighlightPanel, Hero, LinkRow, Section, SubjectCard, WhyList } from './PageParts';

const PATH = '/bahasa-jepang';

export function JapaneseLanding() {
  return (
    <ContentPage breadcrumb={[{ label: 'Bahasa Jepang', path: PATH }]} relatedTo={PATH}>
      <Hero
        badge="Katalog Bahasa Jepang SRS"
        title="Belajar Bahasa Jepang & Hafalan JLPT N5–N1 Adaptif"
        lede="Kuasai ribuan kosakata, kanji, dan tata bahasa Jepang tanpa lupa. Lumra menggunakan sistem Spaced Repetition System (SRS) SM-2 yang menjadwalkan kartu hafalan sebelum ingatan Anda pudar."
      />

      <Section title="Tingkatan & Cluster Materi JLPT">
        <CardGrid columns={3}>
          <SubjectCard icon={Languages} title="JLPT N5 & N4">
            <p>Fondasi dasar bahasa Jepang: Hiragana, Katakana, 100+ Kanji dasar, dan kosakata kehidupan sehari-hari.</p>
            <p>
              <LinkRow
                links={[
                  { label: 'Materi JLPT N5', path: '/bahasa-jepang/jlpt-n5' },
                  { label: 'Materi JLPT N4', path: '/bahasa-jepang/jlpt-n4' },
                ]}
              />
            </p>
          </SubjectCard>
          <SubjectCard icon={BookOpen} title="JLPT N3">
            <p>Tingkat menengah: Penguasaan kanji kerja/kuliah, tata bahasa terstruktur, dan pembentukan kalimat.</p>
          </SubjectCard>
          <SubjectCard icon={Layers} title="JLPT N2 & N1">
            <p>Tingkat mahir: Kosakata profesional, ekspresi idiomatis, kanji tingkat lanjut, dan membaca wacana cepat.</p>
          </SubjectCard>
        </CardGrid>
      </Section>

      <HighlightPanel title="Keunggulan Metode Hafalan SRS Lumra">
        <WhyList
          items={[
            {
              icon: Repeat,
              lead: 'Active Recall Pertama:',
              text: 'Anda mencoba mengingat jawaban sendiri sebelum membuka kartu, memperkuat jejak ingatan biologis.',
            },
            {
              icon: CircleCheck,
              lead: 'Rating SRS 4 Tingkat:',
              text: 'Server menghitung interval ulasan baru berdasarkan penilaian Lupa, Sulit, Oke, atau Mudah.',
            },
          ]}
        />
      </HighlightPanel>

      <Section title="Pertanyaan Umum (FAQ) Bahasa Jepang">
        <FaqList
          entries={[
            {
              q: 'Bagaimana metode Spaced Repetition (SRS) membantu menghafal bahasa Jepang?',
              a: 'Metode Spaced Repetition (SRS) menghitung interval pengulangan kartu kosakata dan kanji secara presisi sesuai ingatan Anda. Kartu yang sulit akan lebih sering diulang, sedangkan kartu yang mudah akan dijadwalkan lebih lama.',
            },
            {
              q: 'Level JLPT apa saja yang didukung oleh Lumra?',
              a: 'Lumra mendukung persiapan JLPT dari tingkat dasar (N5 dan N4) hingga tingkat lanjutan (N3, N2, dan N1) mencakup kosakata, kanji, dan tatabahasa (grammar).',
            },
          ]}
        />
      </Section>
    </ContentPage>
  );
}
