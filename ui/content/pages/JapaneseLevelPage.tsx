import { useLocation } from 'react-router';
import { findJapaneseLevel } from './japaneseLevels';
import { BackLink, CardGrid, CheckCard, ContentPage, HighlightPanel, Hero, Section } from './PageParts';

/** One JLPT level, chosen by the path (N5 for any unknown one). */
export function JapaneseLevelPage() {
  const path = useLocation().pathname;
  const level = findJapaneseLevel(path);
  return (
    <ContentPage breadcrumb={[level.parent, { label: level.label, path }]} relatedTo={path}>
      <Hero badge={level.badge} title={level.title} lede={level.desc} topic>
        <BackLink to="/bahasa-jepang">Kembali ke Katalog Jepang</BackLink>
      </Hero>

      <Section title={`Materi Hafalan ${level.label}`}>
        <CardGrid columns={2}>
          {level.items.map((item) => (
            <CheckCard key={item} title={item} />
          ))}
        </CardGrid>
      </Section>

      <HighlightPanel title="Algoritme Active Recall SM-2">
        <p>
          {`Setiap kartu ${level.label} diuji dengan mengingat artinya terlebih dahulu. Kartu yang Anda nilai Lupa akan dijadwalkan ulang dalam 1-10 menit, sedangkan kartu Mudah berpindah ke interval ulasan bertahap.`}
        </p>
      </HighlightPanel>
    </ContentPage>
  );
}
