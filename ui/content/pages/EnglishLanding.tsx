import { Award, BookA, CircleCheck, Globe } from 'lucide-react';
import { Link } from 'react-router';
import { CardGrid, ContentPage, HighlightPanel, Hero, Section, SubjectCard, WhyList } from './PageParts';

const PATH = '/bahasa-inggris';

export function EnglishLanding() {
  return (
    <ContentPage breadcrumb={[{ label: 'Bahasa Inggris', path: PATH }]} relatedTo={PATH}>
      <Hero
        badge="Katalog Bahasa Inggris Adaptif"
        title="Latihan Bahasa Inggris Adaptif (Grammar & Vocab A1–C2)"
        lede="Kuasai tenses, klausa, idiom, dan kosakata bahasa Inggris secara terukur. Sistem adaptif Lumra mendeteksi poin grammar yang paling sering keliru untuk diperbaiki secara bertahap."
      />

      <Section title="Tingkatan Materi CEFR">
        <CardGrid columns={3}>
          <SubjectCard icon={BookA} title="Level A1 & A2 (Basic)">
            <p>Basic grammar, tenses sederhana, kalimat sehari-hari, dan vocabulary dasar.</p>
            <p>
              <Link to="/bahasa-inggris/grammar">Latihan grammar &amp; tenses</Link>
            </p>
          </SubjectCard>
          <SubjectCard icon={Globe} title="Level B1 & B2 (Intermediate)">
            <p>Complex tenses, phrasal verbs, TOEFL/IELTS preparation, dan wacana akademis.</p>
          </SubjectCard>
          <SubjectCard icon={Award} title="Level C1 & C2 (Advanced)">
            <p>Advanced grammar, struktur profesional, analisis wacana rumit, dan ekspresi bisnis.</p>
          </SubjectCard>
        </CardGrid>
      </Section>

      <HighlightPanel title="Metode Belajar Adaptif Bahasa Inggris">
        <WhyList
          items={[
            {
              icon: CircleCheck,
              lead: 'Fokus pada Error Pattern:',
              text: 'Soal dikelompokkan per grammar family untuk mengeliminasi kekeliruan berulang.',
            },
            {
              icon: CircleCheck,
              lead: 'Penjelasan Ringkas & Jelas:',
              text: 'Setiap kunci dilengkapi penjelasan tata bahasa yang mudah dipahami.',
            },
          ]}
        />
      </HighlightPanel>
    </ContentPage>
  );
}
