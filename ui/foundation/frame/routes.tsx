// The route table. Screens still to come answer with `ComingSoonPage`: their
// addresses are valid, only the page is not there yet.
import { lazy } from 'react';
import { Route } from 'react-router';
import { AccountPage } from '../account/AccountPage';
import { DeletionPendingPage } from '../account/DeletionPendingPage';
import { LoginPage } from '../signin/LoginPage';
import { RegisterPage } from '../signin/RegisterPage';
import { Welcome } from '../../learning/home/Welcome';
import { ComingSoonPage } from './ComingSoonPage';
import { DesktopLayout } from './DesktopLayout';
import { HomeRoute } from './HomeRoute';
import { NotFoundPage } from './NotFoundPage';
import { RequireSignIn } from './RequireSignIn';

// Screens past the first one load on demand: their code (and the math typesetter most of them
// need) is not evaluated before the start page is up. The welcome page stays in the start path.
const Dashboard = lazy(() => import('../../learning/home/Dashboard').then((m) => ({ default: m.Dashboard })));
const CatalogPage = lazy(() => import('../../learning/catalog/CatalogPage').then((m) => ({ default: m.CatalogPage })));
const SubjectPage = lazy(() => import('../../learning/subject/SubjectPage').then((m) => ({ default: m.SubjectPage })));
const StudySession = lazy(() => import('../../learning/study/StudySession').then((m) => ({ default: m.StudySession })));
// The practice sets carry their forty questions each: a chunk of their own, read only there.
const PracticeSetArticle = lazy(() =>
  import('../../content/practice-sets/PracticeSetPage').then((m) => ({ default: m.PracticeSetPage })),
);

const Collections = ComingSoonPage;
const Collection = ComingSoonPage;
const Versus = ComingSoonPage;
const SubjectLanding = ComingSoonPage;
const ArticleIndex = ComingSoonPage;
const GuideArticle = ComingSoonPage;
const InfoPage = ComingSoonPage;

export const appRoutes = (
  <Route path="/" element={<DesktopLayout />}>
    <Route path="login" element={<LoginPage />} />
    <Route path="register" element={<RegisterPage />} />
    <Route index element={<HomeRoute dashboard={<Dashboard />} welcome={<Welcome />} />} />
    <Route path="katalog" element={<CatalogPage />} />
    <Route path="settings" element={<RequireSignIn><AccountPage /></RequireSignIn>} />
    <Route path="account" element={<RequireSignIn><AccountPage /></RequireSignIn>} />
    <Route path="account/deletion-pending" element={<RequireSignIn><DeletionPendingPage /></RequireSignIn>} />
    <Route path="subjects/:id" element={<RequireSignIn><SubjectPage /></RequireSignIn>} />
    <Route path="study" element={<RequireSignIn><StudySession /></RequireSignIn>} />
    <Route path="soal-saya" element={<RequireSignIn><Collections /></RequireSignIn>} />
    <Route path="soal-saya/:id" element={<RequireSignIn><Collection /></RequireSignIn>} />
    <Route path="versus" element={<Versus />} />
    <Route path="versus/:code" element={<Versus />} />
    <Route path="psikotes" element={<SubjectLanding />} />
    <Route path="psikotes/:cluster" element={<SubjectLanding />} />
    <Route path="bahasa-jepang" element={<SubjectLanding />} />
    <Route path="bahasa-jepang/:cluster" element={<SubjectLanding />} />
    <Route path="bahasa-inggris" element={<SubjectLanding />} />
    <Route path="bahasa-inggris/grammar" element={<SubjectLanding />} />
    <Route path="matematika" element={<SubjectLanding />} />
    <Route path="artikel" element={<ArticleIndex />} />
    <Route path="artikel/psikotes" element={<ArticleIndex />} />
    <Route path="artikel/psikotes/spasial" element={<ArticleIndex />} />
    <Route path="artikel/psikotes/panduan" element={<ArticleIndex />} />
    <Route path="artikel/psikotes/spasial/:slug" element={<PracticeSetArticle />} />
    <Route path="artikel/psikotes/panduan/:slug" element={<GuideArticle />} />
    <Route path="tentang" element={<InfoPage />} />
    <Route path="kebijakan-privasi" element={<InfoPage />} />
    <Route path="syarat-ketentuan" element={<InfoPage />} />
    <Route path="*" element={<NotFoundPage />} />
  </Route>
);
