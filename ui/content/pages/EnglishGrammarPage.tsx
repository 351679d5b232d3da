import { BackLink, CardGrid, CheckCard, ContentPage, Hero, Section } from './PageParts';

const PATH = '/bahasa-inggris/grammar';

const GRAMMAR_POINTS = [
  '16 English Tenses & Usage',
  'Conditional Clauses (Type 1, 2, 3)',
  'Passive Voice & Causative',
  'Subject-Verb Agreement',
];

export function EnglishGrammarPage() {
  return (
    <ContentPage
      breadcrumb={[
        { label: 'Bahasa Inggris', path: '/bahasa-inggris' },
        { label: 'Grammar', path: PATH },
      ]}
      relatedTo={PATH}
    >
      <Hero
        badge="Grammar & Structure"
        title="Latihan Grammar Bahasa Inggris Adaptif (Tenses & Structure)"
        lede="Kuasai 16 tenses, klausa kondisional, passive voice, dan tata bahasa Inggris terstruktur dengan pengukur akurasi adaptif."
        topic
      >
        <BackLink to="/bahasa-inggris">Kembali ke Katalog Inggris</BackLink>
      </Hero>

      <Section title="Poin Grammar yang Diuji">
        <CardGrid columns={2}>
          {GRAMMAR_POINTS.map((point) => (
            <CheckCard key={point} title={point} />
          ))}
        </CardGrid>
      </Section>
    </ContentPage>
  );
}
